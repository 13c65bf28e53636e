#pragma once

#include "XClient.h"
#include "core/settings/IniFile.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class DisplaySession;
class RunningProgram;

// The built program copied into a temporary folder of its own, so that its settings file (beside the
// executable) is the test's and nobody else's. The folder also holds a private home, with the desktop's user
// folders configured, and a private runtime folder for the single-instance lock: runs of one fixture share
// the lock (a second copy sees the first), runs of different fixtures and the user's own copy never meet.
class ProgramUnderTest {
  public:
    // builtExe: the program as the build left it (tests pass SELVORA_EXE).
    explicit ProgramUnderTest(const QString& builtExe);

    bool isReady() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }

    QString folder() const { return m_dir.path(); }
    QString exePath() const;
    QString iniPath() const;
    QString homePath() const;
    QString runtimePath() const;

    bool writeIni(const QByteArray& text) const;
    QByteArray iniBytes() const;
    // The settings file as the program's own reader sees it.
    IniFile ini() const { return IniFile(iniBytes()); }
    // Names beside the settings file that look like the temporary file of a save of it (hidden, named after
    // it, then ".tmp-"), whatever kind of entry they are.
    QStringList saveTemporaries() const;

    // Takes the private environment as prepared for a start and gives the one the copy gets, for a test that
    // puts the program into a world of its own making: a desktop whose opener records what it is given, say.
    using EnvironmentAdjustment = std::function<QProcessEnvironment(const QProcessEnvironment&)>;
    // Applies to every later start; an empty one leaves the private environment as it is.
    void setEnvironmentAdjustment(EnvironmentAdjustment adjust) { m_adjust = std::move(adjust); }

    // Starts one copy on the display. The copy is killed when the returned object goes, if it still runs.
    std::unique_ptr<RunningProgram> start(const DisplaySession& display);

  private:
    void prepare(const QString& builtExe);
    QProcessEnvironment environment(const DisplaySession& display) const;

    QTemporaryDir m_dir;
    QString m_error;
    EnvironmentAdjustment m_adjust;
    int m_runs = 0;
};

// One started copy of the program, watched and driven through its own X connection.
class RunningProgram {
  public:
    static constexpr int kWindowTimeoutMs = 20000;
    static constexpr int kExitTimeoutMs = 15000;
    static constexpr int kAnswerTimeoutMs = 10000;

    RunningProgram(const QString& exe, const QProcessEnvironment& environment, const QString& workingFolder,
                   const QString& display, const QString& logPath);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 pid() const { return m_pid; }

    // Waits until the program has mapped its main window, the top-level window titled "Selvora".
    bool waitForWindow(int timeoutMs = kWindowTimeoutMs);
    XClient::WindowId window() const { return m_window; }
    // Waits for a shown top-level window of the process with that title other than the main window, such as
    // a dialog; 0 when none came in time.
    XClient::WindowId waitForOtherWindow(const QString& title, int timeoutMs = kWindowTimeoutMs);
    // The process's top-level windows that are shown now, the main window among them.
    QList<XClient::WindowId> shownWindows() {
        return m_pid ? m_x.shownWindowsOf(m_pid) : QList<XClient::WindowId>();
    }
    bool windowIsShown() { return m_window && m_x.isShown(m_window); }
    QRect windowGeometry() { return m_x.geometry(m_window); }
    QString windowTitle() { return m_x.title(m_window); }
    // The window's area of the screen, as it is drawn now.
    QImage grabWindow() { return m_x.grab(windowGeometry()); }

    // Focuses the main window and types the keys on the X keyboard, in order (see XClient::key for the
    // names); returns once the program has read them, so that a signal sent next cannot overtake them.
    bool pressKeys(const QStringList& keys) { return pressKeysIn(m_window, keys); }
    // The same for another window of the program, a dialog say; the round trip still goes through the main
    // window, which answers as long as the program's event loop runs, also under a modal dialog.
    bool pressKeysIn(XClient::WindowId window, const QStringList& keys);
    // Clicks the main window with the first mouse button at a point of its client area; returns once the
    // program has read the click.
    bool click(const QPoint& inWindow);
    // Returns once the program has read everything sent to it so far, whoever sent it.
    bool roundTrip();
    // Closes the main window the way a window manager does on a click of the close box.
    bool requestClose();
    bool sendSignal(int signalNumber);
    // Closes the main window as a window manager does and waits for the program to return 0 from main.
    bool closeCleanly();

    // Waits for the process to end by itself, watching meanwhile for any window it shows.
    bool waitForExit(int timeoutMs = kExitTimeoutMs);
    // True for a process that returned from main (not killed by a signal) with that code.
    bool exitedWith(int code) const;
    QString exitDescription() const;
    // Whether a mapped top-level window of this process was seen at any point of the waits.
    bool showedAnyWindow() const { return m_sawWindow; }

    XClient& x() { return m_x; }
    // Everything the program printed, for failure messages.
    QByteArray output() const;
    // State, the last harness error and the output: pass as QVERIFY2's message.
    QByteArray diagnostics() const;

  private:
    void watchWindows();
    // A shown window of the process with that title, other than except; 0 when none came in time.
    XClient::WindowId waitForTitle(const QString& title, XClient::WindowId except, int timeoutMs);

    QProcess m_process;
    XClient m_x;
    QString m_logPath;
    QString m_error;
    qint64 m_pid = 0;
    XClient::WindowId m_window = 0;
    bool m_sawWindow = false;
};
