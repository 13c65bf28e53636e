#include "platform/files/InotifyFolderWatch.h"

#include "platform/files/MountTableWatch.h"

#include <QSocketNotifier>

#include <array>

#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Entries coming and going, and the folder itself going away.
constexpr uint32_t kEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// After these the watch says nothing more about the folder at its path (IN_UNMOUNT and IN_IGNORED come
// unasked).
constexpr uint32_t kEnds = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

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
    m_mounts = std::make_unique<MountTableWatch>([this] { mountsChanged(); });
    if (m_fd < 0) return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readReports(); });
}

InotifyFolderWatch::~InotifyFolderWatch() {
    m_mounts.reset();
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
    if (m_fd < 0) return std::nullopt;
    // Counted before the kernel is asked, and without the lock while it answers (a share that stopped
    // answering may keep it for ever): a remove of the same folder's watch that comes meanwhile leaves the
    // kernel's watch to this add, which may be about to be given that very one.
    {
        const std::lock_guard lock(m_mutex);
        ++m_addsUnderway;
    }
    const int wd = reportsForeignChanges(folder) ? inotify_add_watch(m_fd, folder.constData(), kEvents) : -1;
    const std::lock_guard lock(m_mutex);
    --m_addsUnderway;
    std::optional<Id> id;
    if (wd >= 0) {
        Watch& watch = m_watches[wd];
        if (!watch.ended) {
            ++watch.adds;
            id = wd;
        }
    }
    settle();
    return id;
}

void InotifyFolderWatch::remove(Id id) {
    const std::lock_guard lock(m_mutex);
    const auto found = m_watches.find(id);
    if (found == m_watches.end() || found->adds == 0) return;
    if (--found->adds > 0) return;
    settle();
}

void InotifyFolderWatch::settle() {
    if (m_addsUnderway > 0) return;
    for (auto watch = m_watches.begin(); watch != m_watches.end();) {
        if (watch->adds > 0) {
            ++watch;
            continue;
        }
        if (!watch->gone) inotify_rm_watch(m_fd, watch.key());
        watch = m_watches.erase(watch);
    }
}

void InotifyFolderWatch::setReports(Reports reports) {
    m_reports = std::move(reports);
}

int InotifyFolderWatch::watchCount() const {
    const std::lock_guard lock(m_mutex);
    int held = 0;
    for (const Watch& watch : m_watches)
        held += watch.adds > 0 ? 1 : 0;
    return held;
}

void InotifyFolderWatch::readReports() {
    // A burst of reports about one folder is told once.
    QList<Id> changed;
    QList<Id> ended;
    bool overflowed = false;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0) break;
        const std::lock_guard lock(m_mutex);
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            // Reports were lost: any watched folder may have changed.
            if (event->mask & IN_Q_OVERFLOW) overflowed = true;
            auto found = m_watches.find(event->wd);
            if (found == m_watches.end()) {
                // Nobody holds it any more; an add underway may still be given it, and must learn that it
                // ended.
                if (!(event->mask & kEnds) || m_addsUnderway == 0) continue;
                found = m_watches.insert(event->wd, {});
            }
            if (event->mask & IN_IGNORED) found->gone = true;
            if (event->mask & kEnds) {
                if (!found->ended && found->adds > 0) ended.append(event->wd);
                found->ended = true;
            } else if (!found->ended && found->adds > 0 && !changed.contains(event->wd)) {
                changed.append(event->wd);
            }
        }
        if (overflowed) {
            for (auto watch = m_watches.cbegin(); watch != m_watches.cend(); ++watch)
                if (watch->adds > 0 && !watch->ended && !changed.contains(watch.key()))
                    changed.append(watch.key());
        }
    }
    // A copy: whoever is told may hand in other reports.
    const Reports reports = m_reports;
    for (const Id id : std::as_const(changed))
        if (reports.changed && !ended.contains(id)) reports.changed(id);
    for (const Id id : std::as_const(ended))
        if (reports.ended) reports.ended(id);
}

void InotifyFolderWatch::mountsChanged() {
    const Reports reports = m_reports;
    if (reports.mountsChanged) reports.mountsChanged();
}
