#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A FUSE file system of the tests' own that stops answering on demand, as a network share does when its
// server goes away (see tests/support/heldfs). It is mounted for the object's life, in a temporary folder or
// on a folder the test names (which must be there).
// FUSE needs /dev/fuse and the right to mount: where either is missing, unavailable() says why and the
// tests skip.
//
// The test itself must not look into the share while it is held: it would wait like everyone else.
class HeldShare {
  public:
    // names: files ("a.mp4"), folders ("media/") and files in folders ("media/a.mp4").
    explicit HeldShare(const QStringList& names, const QString& mountPoint = {});
    ~HeldShare();
    HeldShare(const HeldShare&) = delete;
    HeldShare& operator=(const HeldShare&) = delete;

    // Empty once mounted; otherwise why not.
    QString unavailable() const { return m_error; }
    QString path(const QString& relative = {}) const;

    // From now on every call waits; release lets the waiting ones and all later ones through.
    bool hold() { return command("hold") == "ok"; }
    bool release() { return command("release") == "ok"; }
    // Every call is answered after this delay; 0 answers at once.
    bool delay(int ms) { return command("delay " + QByteArray::number(ms)) == "ok"; }
    // A file or folder appears in the share, named as in the constructor; another machine would add it so.
    bool add(const QString& name) { return command("add " + name.toUtf8()) == "ok"; }
    // How many calls wait in the share at the moment.
    int heldCalls() { return command("held").toInt(); }
    // Waits until at least `count` calls wait in the share.
    bool waitForHeldCalls(int count, int timeoutMs = 10000);

  private:
    QByteArray command(const QByteArray& line);

    QTemporaryDir m_dir;
    QString m_mountPoint;
    QProcess m_process;
    QString m_error;
};
