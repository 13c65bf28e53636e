#pragma once

#include <QByteArray>

#include <optional>

// Looks up and removes single directory entries, by their exact bytes on disk.
class FileRemover {
  public:
    // One entry as found: its attribute bits and what makes it that entry and not another of the same name.
    struct Entry {
        quint32 attributes = 0;
        quint64 device = 0;
        quint64 inode = 0;
        // File systems hand a freed inode number to the next new file at once; the change time tells a
        // file made since apart from the one that was looked up.
        qint64 changeTimeNs = 0;
    };

    virtual ~FileRemover() = default;

    // The entry the path names (a link itself, not its target, for the identity); empty when there is none.
    virtual std::optional<Entry> entryOf(const QByteArray& path) = 0;
    // Removes the entry only while the path still names the one that was looked up: a file replaced since
    // then is refused. A link is removed, never its target. True when the entry is gone.
    virtual bool remove(const QByteArray& path, const Entry& expected) = 0;
    // The same check, then the entry goes into the desktop's trash, from where a file manager can put it
    // back. True when it is there; false leaves it where it was.
    virtual bool moveToTrash(const QByteArray& path, const Entry& expected) = 0;
};
