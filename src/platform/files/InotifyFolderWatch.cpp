#include "platform/files/InotifyFolderWatch.h"

#include <QSocketNotifier>

#include <array>

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Entries coming and going, and the folder itself going away (after which its watch reports nothing more).
constexpr uint32_t kEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// File systems whose contents other machines or a user-space server change behind the kernel's back. Some of
// the numbers are missing from older kernel headers, so they are written out.
constexpr std::array<unsigned long, 14> kForeignChangeTypes = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x65735546, // FUSE (sshfs, rclone, virtiofs, ...)
    0x01021997, // 9p
    0x00C36400, // Ceph
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x73757245, // Coda
    0x564C,     // NCP
    0x01161970, // GFS2
    0x7461636F, // OCFS2
    0x47504653, // GPFS
};

} // namespace

InotifyFolderWatch::InotifyFolderWatch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_fd < 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readReports(); });
}

InotifyFolderWatch::~InotifyFolderWatch() {
    m_notifier.reset();
    if (m_fd >= 0) ::close(m_fd);
}

bool InotifyFolderWatch::reportsForeignChanges(const QByteArray& folder) {
    struct statfs info {};
    if (::statfs(folder.constData(), &info) != 0) return false;
    for (const unsigned long type : kForeignChangeTypes)
        if (static_cast<unsigned long>(info.f_type) == type) return false;
    return true;
}

std::optional<FolderWatch::Id> InotifyFolderWatch::add(const QByteArray& folder) {
    if (m_fd < 0 || !reportsForeignChanges(folder)) return std::nullopt;
    const int wd = inotify_add_watch(m_fd, folder.constData(), kEvents);
    if (wd < 0) return std::nullopt;
    const std::lock_guard lock(m_mutex);
    ++m_adds[wd];
    return wd;
}

void InotifyFolderWatch::remove(Id id) {
    const std::lock_guard lock(m_mutex);
    const auto found = m_adds.find(id);
    if (found == m_adds.end()) return;
    if (--found.value() > 0) return;
    m_adds.erase(found);
    // Fails harmlessly for a folder that went away: the kernel dropped its watch then.
    inotify_rm_watch(m_fd, id);
}

void InotifyFolderWatch::setChangeReport(std::function<void(Id)> report) {
    m_report = std::move(report);
}

int InotifyFolderWatch::watchCount() const {
    const std::lock_guard lock(m_mutex);
    return int(m_adds.size());
}

void InotifyFolderWatch::readReports() {
    // A burst of reports about one folder is told once.
    QList<Id> changed;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_IGNORED) {
                // The folder went away or its watch was removed: the kernel has let go of the id.
                const std::lock_guard lock(m_mutex);
                m_adds.remove(event->wd);
            }
            if (!changed.contains(event->wd)) changed.append(event->wd);
        }
    }
    if (!m_report) return;
    for (const Id id : std::as_const(changed))
        m_report(id);
}
