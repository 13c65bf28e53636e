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

    // What the watch tells its owner, each on the owner's thread.
    struct Reports {
        // An entry of the watched folder may have come or gone.
        std::function<void(Id)> changed;
        // The watch tells nothing more about the folder at its path: the folder was removed or moved away, or
        // its file system was unmounted. The id still takes its remove.
        std::function<void(Id)> ended;
        // A file system was mounted or unmounted somewhere: a path may now lead to another folder, with other
        // entries, than the one a watch was made for.
        std::function<void()> mountsChanged;
    };

    virtual ~FolderWatch() = default;

    // Looks the folder up, so it may wait as long as its file system does: call it on a worker thread. Gives
    // the id its reports will carry, or none where changes are not reported. Adding the same folder twice
    // gives the same id; each add is undone by one remove, also once the watch has ended.
    virtual std::optional<Id> add(const QByteArray& folder) = 0;
    // Never waits on a file system; the owner's thread.
    virtual void remove(Id id) = 0;
    virtual void setReports(Reports reports) = 0;
};
