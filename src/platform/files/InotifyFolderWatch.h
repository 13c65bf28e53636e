#pragma once

#include "core/system/FolderWatch.h"

#include <QHash>

#include <memory>
#include <mutex>

class MountTableWatch;
class QSocketNotifier;

// The kernel's change notification (inotify) for folders on local file systems. Network and FUSE file systems
// report only what this machine changed through them, so they get no watch and their folders are read again
// instead. One inotify descriptor serves every folder; its reports, and those of the mount table, are read on
// the thread that made this object, which must also be the one that lets it go.
class InotifyFolderWatch final : public FolderWatch {
  public:
    InotifyFolderWatch();
    ~InotifyFolderWatch() override;
    InotifyFolderWatch(const InotifyFolderWatch&) = delete;
    InotifyFolderWatch& operator=(const InotifyFolderWatch&) = delete;

    std::optional<Id> add(const QByteArray& folder) override;
    void remove(Id id) override;
    void setReports(Reports reports) override;

    // Watches held at the moment, for whoever checks that none is left behind.
    int watchCount() const;
    // Whether the file system under the folder reports changes made elsewhere; false when it cannot be told.
    static bool reportsForeignChanges(const QByteArray& folder);

  private:
    struct Watch {
        int adds = 0;
        // Reported as ended: an add that the kernel gave it to before then gets no watch.
        bool ended = false;
        // The kernel has let go of it (and may, much later, hand its id out again).
        bool gone = false;
    };
    void readReports();
    void mountsChanged();
    // Under the lock: lets go of the watches no add holds, once no add is underway.
    void settle();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<MountTableWatch> m_mounts;
    Reports m_reports;
    // The kernel hands out one watch per folder, however often it is added: it goes when the last add is
    // removed. Adds come from worker threads, removes from the owner's.
    mutable std::mutex m_mutex;
    QHash<Id, Watch> m_watches;
    int m_addsUnderway = 0;
};
