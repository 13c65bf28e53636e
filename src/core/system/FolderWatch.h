#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

// Tells when the entries of a watched folder may have changed, whoever changed them. Where the file system
// learns nothing of changes made by other machines or processes behind it (network shares, FUSE), it has no
// watch to give, and whoever lists the folder has to read it again now and then instead.
class FolderWatch {
  public:
    using Id = int;

    virtual ~FolderWatch() = default;

    // Looks the folder up, so it may wait as long as its file system does: call it on a worker thread. Gives
    // the id its change reports will carry, or none where changes are not reported. Adding the same folder
    // twice gives the same id; each add is undone by one remove.
    virtual std::optional<Id> add(const QByteArray& folder) = 0;
    // Never waits on a file system; the owner's thread.
    virtual void remove(Id id) = 0;
    // Runs on the owner's thread with the watch's id, whenever an entry of its folder may have come or gone.
    virtual void setChangeReport(std::function<void(Id)> report) = 0;
};
