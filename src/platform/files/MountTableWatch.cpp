#include "platform/files/MountTableWatch.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

MountTableWatch::MountTableWatch(std::function<void()> changed)
    : m_fd(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)) {
    if (m_fd < 0) return;
    // The kernel raises POLLPRI once for each change, and the poll that sees it takes it: nothing has to be
    // read from the file.
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Exception);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [changed = std::move(changed)] {
                         if (changed) changed();
                     });
}

MountTableWatch::~MountTableWatch() {
    m_notifier.reset();
    if (m_fd >= 0) ::close(m_fd);
}
