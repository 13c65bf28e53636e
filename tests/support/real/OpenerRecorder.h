#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <utility>

// A desktop of its own for tests that open files: xdg-open, run in the environment this class gives, finds a
// desktop entry of ours as the default application for every type the tests use, and that "application" is
// a small script that records the arguments it is started with, byte for byte. No real application can be
// reached that way: the system's entries, mailcap and browsers are all out of sight.
//
// The generic branch of xdg-open is chosen (XDG_CURRENT_DESKTOP=X-Generic); it asks xdg-mime for the type,
// which uses the perl tool `mimetype` when installed and `file` otherwise, and it only consults the
// associations when a display is named, so a placeholder DISPLAY is set when there is none.
class OpenerRecorder {
  public:
    // How the arguments reach the recorder. ThroughXdgOpen: the real xdg-open picks our desktop entry, as on
    // a user's machine. Direct: an `xdg-open` of ours comes first in PATH and records what it was given, to
    // see exactly what a program passes before xdg-open's own handling of the name.
    enum class Route { ThroughXdgOpen, Direct };

    static constexpr int kWaitMs = 15000;

    // home: the home folder to configure (its .config and .local/share), for a program under test that
    // already has a private home; empty: a home of our own.
    explicit OpenerRecorder(const QString& home = {}, const QStringList& extraMimeTypes = {});
    // Lets recorders that have started finish, and puts back whatever applyToCurrentProcess changed.
    ~OpenerRecorder();
    OpenerRecorder(const OpenerRecorder&) = delete;
    OpenerRecorder& operator=(const OpenerRecorder&) = delete;

    bool isReady() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    QString homePath() const { return m_home; }
    // The types our entry is the default application for, unless the constructor was given more.
    static QStringList defaultMimeTypes();

    // base with our variables on top, for a child process.
    QProcessEnvironment
    environment(Route route = Route::ThroughXdgOpen,
                const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment()) const;
    // The same variables set in this process, for code under test that starts the opener itself.
    void applyToCurrentProcess(Route route = Route::ThroughXdgOpen);

    // How long the recorded application keeps running after it has recorded; it starts at 0.
    void setLinger(int ms);

    // One entry per start of the recorder, holding its arguments; a start still being written is left out.
    QList<QByteArrayList> invocations() const;
    // All recorded arguments of all starts, in order.
    QByteArrayList arguments() const;
    bool waitForArguments(int count, int timeoutMs = kWaitMs) const;
    // How many starts have finished their linger and ended.
    int finishedCount() const;
    bool waitForFinished(int count, int timeoutMs = kWaitMs) const;

  private:
    void prepare(const QStringList& mimeTypes);
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QList<std::pair<QString, QString>> variables(Route route, const QProcessEnvironment& base) const;

    QTemporaryDir m_dir;
    QString m_home;
    QString m_error;
    // Variables of this process as they were before applyToCurrentProcess; nullopt when unset.
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};
