/*
 * Runs sway on its headless backend with XWayland, from a configuration written into the session's
 * folder, and drives it through command-line tools: swaymsg for commands and the window tree,
 * wtype for keys. Every tool runs through runTool, which uses the session's client environment
 * plus the socket sway announced. A failure leaves the tool's output in m_lastError. windows
 * flattens sway's tree into one list, which windowOf searches by pid.
 */
#include "SwaySession.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace {

// A tool still running after this long counts as failed.
constexpr int kToolTimeoutMs = 10000;

// Walks the tree depth first, tiled children before floating ones. A node with a pid that is not a
// workspace counts as a window. Its children are still searched. When app_id is empty, as for an
// XWayland window, its X class is used instead.
void collectWindows(const QJsonObject& node, QJsonArray& windows) {
    if (node.contains(QStringLiteral("pid")) &&
        node.value(QStringLiteral("type")) != QStringLiteral("workspace")) {
        QJsonObject window;
        const QString app = node.value(QStringLiteral("app_id")).toString();
        window.insert(QStringLiteral("app"), app.isEmpty() ? node.value(QStringLiteral("window_properties"))
                                                                 .toObject()
                                                                 .value(QStringLiteral("class"))
                                                                 .toString()
                                                           : app);
        for (const char* key : {"pid", "focused", "shell", "urgent", "name"})
            window.insert(QLatin1String(key), node.value(QLatin1String(key)));
        windows.append(window);
    }
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
            collectWindows(child.toObject(), windows);
}

} // namespace

SwaySession::SwaySession(QSize screen)
    : CompositorSession({.name = QStringLiteral("sway"),
                         .packages = QStringLiteral("sway and xwayland"),
                         .desktop = QStringLiteral("sway"),
                         .screen = screen,
                         .asOrdinaryUser = true}) {
    const QString config = filePath(QStringLiteral("config"));
    QFile configFile(config);
    // The configuration turns XWayland on, gives every output the requested size as a custom mode
    // (1920x1080 by default) and runs the session script inside sway.
    const QByteArray text = "xwayland enable\noutput * mode --custom " + QByteArray::number(screen.width()) +
                            'x' + QByteArray::number(screen.height()) + "\nexec " +
                            QFile::encodeName(sessionScript()) + '\n';
    // A short write fails too, and then sway is never started.
    if (!configFile.open(QIODevice::WriteOnly) || configFile.write(text) != text.size()) {
        fail(QStringLiteral("cannot write sway's configuration"));
        return;
    }
    configFile.close();
    // Readable by group and others, so sway, run as an ordinary user, can read it.
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    // Headless backend, pixman software rendering and no input devices, so sway needs no screen,
    // GPU or keyboard.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    start({QStringLiteral("sway"), QStringLiteral("-c"), config}, environment);
}

bool SwaySession::runTool(const QString& tool, const QStringList& arguments, QByteArray* output) {
    QProcessEnvironment environment = clientEnvironment();
    // This points the tool at the IPC socket of this session's sway.
    environment.insert(QStringLiteral("SWAYSOCK"), announced(QStringLiteral("SWAYSOCK")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(tool, arguments);
    const bool ended = process.waitForFinished(kToolTimeoutMs);
    // Read even after a timeout, so the caller and the error text get whatever was printed.
    const QByteArray printed = process.readAllStandardOutput();
    if (output) *output = printed;
    if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return true;
    m_lastError = QStringLiteral("%1 %2 failed: %3 %4")
                      .arg(tool, arguments.join(u' '), QString::fromLocal8Bit(printed),
                           QString::fromLocal8Bit(process.readAllStandardError()));
    return false;
}

bool SwaySession::command(const QString& command) {
    QByteArray answer;
    if (!runTool(QStringLiteral("swaymsg"), {QStringLiteral("-r"), command}, &answer)) return false;
    // swaymsg answers with a JSON array holding one result per command. A result without success
    // true fails the whole call.
    for (const QJsonValue& result : QJsonDocument::fromJson(answer).array())
        if (!result.toObject().value(QStringLiteral("success")).toBool()) {
            m_lastError = QStringLiteral("sway refused %1: %2").arg(command, QString::fromUtf8(answer));
            return false;
        }
    return true;
}

QJsonArray SwaySession::windows() {
    QByteArray tree;
    QJsonArray windows;
    if (runTool(QStringLiteral("swaymsg"),
                {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")}, &tree))
        collectWindows(QJsonDocument::fromJson(tree).object(), windows);
    return windows;
}

QJsonObject SwaySession::windowOf(qint64 pid) {
    // Each call asks sway for its tree again, and the first window with that pid wins.
    for (const QJsonValue& window : windows())
        if (window.toObject().value(QStringLiteral("pid")).toInteger() == pid) return window.toObject();
    return {};
}

bool SwaySession::type(const QStringList& keys) {
    // Each call is a fresh virtual keyboard, whose first key a Qt program never sees: F13 goes first and
    // means nothing.
    return runTool(QStringLiteral("wtype"), QStringList{QStringLiteral("-k"), QStringLiteral("F13")} + keys);
}
