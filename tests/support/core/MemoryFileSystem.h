#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMap>
#include <QString>

#include <optional>

// A tree of folders and files held in memory, for the core's tests: what the browser sees of the system,
// without disk. It answers to the same calls as TempTree, so a fixture can be built on either. Names are raw
// bytes; a folder lists its entries in the order they were made. The tree lies in the folder /selvora-test
// of a root of its own.
class MemoryFileSystem {
  public:
    struct Node {
        bool folder = false;
        QByteArray content;
        int mode = 0644;
        quint64 inode = 0;
    };

    static constexpr int kFolderSize = 4096;

    MemoryFileSystem();

    QString path() const { return QString::fromLatin1(kRoot); }
    QByteArray pathBytes() const { return kRoot; }
    // Path of a name inside the tree, as text.
    QString filePath(const QString& relative) const { return path() + u'/' + relative; }

    void file(const QByteArray& relative, const QByteArray& content = {}, int mode = 0644);
    void folder(const QByteArray& relative, int mode = 0755);
    // A file's bytes as they are now; a null array when there is no file.
    QByteArray content(const QByteArray& relative) const;

    // By absolute path, as the system interfaces are asked; a trailing "/" names the same entry.
    const Node* find(const QByteArray& path) const;
    // The names in a folder, in the order they were made; empty when path is no folder.
    std::optional<QByteArrayList> list(const QByteArray& path) const;
    void put(const QByteArray& path, Node node);
    bool erase(const QByteArray& path);
    // The path with repeated separators as one and no trailing one, as every lookup takes it.
    static QByteArray normal(const QByteArray& path);

  private:
    static constexpr const char* kRoot = "/selvora-test";
    QMap<QByteArray, Node> m_nodes;
    QMap<QByteArray, QByteArrayList> m_children;
    quint64 m_nextInode = 1;
};
