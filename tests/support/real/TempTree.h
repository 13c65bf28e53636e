#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QTemporaryDir>

// A folder fixture built by the test itself: files and folders by name, with modes where the case needs them.
// Names are raw bytes so that tests can create names that are not valid UTF-8.
class TempTree {
  public:
    TempTree();
    // Removes the tree by its bytes: Qt's own clean-up goes through text and leaves names that are not
    // valid UTF-8 behind.
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    QString path() const { return m_dir.path(); }
    QByteArray pathBytes() const;
    // Path of a name inside the tree, as text.
    QString filePath(const QString& relative) const;

    void file(const QByteArray& relative, const QByteArray& content = {}, int mode = 0644);
    void folder(const QByteArray& relative, int mode = 0755);
    void symlink(const QByteArray& relative, const QByteArray& target);
    void fifo(const QByteArray& relative);
    void socket(const QByteArray& relative);

    // A file's bytes as they are now; a null array when it cannot be read.
    QByteArray content(const QByteArray& relative) const;
    // The names in a folder of the tree ("" for the tree itself), hidden ones included, sorted bytewise.
    QByteArrayList entries(const QByteArray& relative = {}) const;

  private:
    QByteArray abs(const QByteArray& relative) const;
    QTemporaryDir m_dir;
};
