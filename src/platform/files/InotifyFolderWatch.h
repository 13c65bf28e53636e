#pragma once

#include "core/system/FolderWatch.h"

#include <QHash>

#include <memory>
#include <mutex>

class QSocketNotifier;

// The kernel's change notification (inotify) for folders on local file systems. Network and FUSE file systems
// report only what this machine changed through them, so they get no watch and their folders are read again
// instead. One inotify descriptor serves every folder; its reports are read on the thread that made this
// object, which must also be the one that lets it go.
class InotifyFolderWatch final : public FolderWatch {
  public:
    InotifyFolderWatch();
    ~InotifyFolderWatch() override;
    InotifyFolderWatch(const InotifyFolderWatch&) = delete;
    InotifyFolderWatch& operator=(const InotifyFolderWatch&) = delete;

    std::optional<Id> add(const QByteArray& folder) override;
    void remove(Id id) override;
    void setChangeReport(std::function<void(Id)> report) override;

    // Watches held at the moment, for whoever checks that none is left behind.
    int watchCount() const;
    // Whether the file system under the folder reports changes made elsewhere; false when it cannot be told.
    static bool reportsForeignChanges(const QByteArray& folder);

  private:
    void readReports();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void(Id)> m_report;
    // The kernel hands out one watch per folder, however often it is added: it goes when the last add is
    // removed. Adds come from worker threads, removes from the owner's.
    mutable std::mutex m_mutex;
    QHash<Id, int> m_adds;
};
