#include "OpenerRecorder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace {

constexpr int kPollMs = 20;
// mimeapps.list names this entry for every type, and the entry is written under applications, so
// xdg-open resolves each listed type to the recorder.
const QString kDesktopEntry = QStringLiteral("openrecorder.desktop");
// has_display() in xdg-open only asks whether one is named; nothing on the generic branch connects to it.
const QString kPlaceholderDisplay = QStringLiteral(":65535");

// QSaveFile writes to a temporary file and renames it on commit, so a reader such as the script
// reading linger never sees half a file. Empty permissions leave the file as created.
bool writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {}) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return false;
    return permissions == QFileDevice::Permissions() || QFile::setPermissions(path, permissions);
}

// xdg-open splits the Exec line on blanks without honouring quotes, so the recorder's path must be plain.
bool isPlainPath(const QString& path) {
    // For example "/tmp/abc-1/recorder.sh" passes, while any space or quote fails.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    return plain.match(path).hasMatch();
}

// The shared MIME database, which the perl `mimetype` reads from the data folders; ours hide the system's.
QString systemMimeDatabase() {
    // Searched from this process's XDG_DATA_DIRS first, then the two usual folders; the first
    // folder with mime/globs wins. When none has it the result is empty and prepare makes no link.
    QStringList dirs = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(u':', Qt::SkipEmptyParts);
    dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    for (const QString& dir : dirs) {
        if (QFileInfo::exists(dir + QStringLiteral("/mime/globs"))) return dir + QStringLiteral("/mime");
    }
    return {};
}

} // namespace

QStringList OpenerRecorder::defaultMimeTypes() {
    return {
        QStringLiteral("video/mp4"),
        QStringLiteral("video/x-msvideo"),
        QStringLiteral("video/x-matroska"),
        QStringLiteral("video/webm"),
        QStringLiteral("video/quicktime"),
        QStringLiteral("video/mpeg"),
        QStringLiteral("video/x-ms-wmv"),
        QStringLiteral("audio/mpeg"),
        QStringLiteral("audio/mp4"),
        QStringLiteral("audio/x-wav"),
        QStringLiteral("audio/flac"),
        QStringLiteral("audio/ogg"),
        QStringLiteral("image/jpeg"),
        QStringLiteral("image/png"),
        QStringLiteral("image/gif"),
        QStringLiteral("text/plain"),
        // What the two type finders say for an empty file, for a file of unknown bytes and for a folder.
        QStringLiteral("inode/x-empty"),
        QStringLiteral("application/x-zerosize"),
        QStringLiteral("application/octet-stream"),
        QStringLiteral("inode/directory"),
    };
}

OpenerRecorder::OpenerRecorder(const QString& home, const QStringList& extraMimeTypes) {
    // Every file lives in m_dir, so nothing else is attempted without it.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
        return;
    }
    // With no home given, the home is a folder inside the temporary folder.
    m_home = home.isEmpty() ? file(QStringLiteral("home")) : home;
    prepare(defaultMimeTypes() + extraMimeTypes);
}

OpenerRecorder::~OpenerRecorder() {
    // A recorder still lingering would write into the folder while it is being removed and keep it alive.
    waitForFinished(int(invocations().size()));
    // A saved empty optional means the variable was unset before, so it is unset again.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->second)
            qputenv(it->first.constData(), *it->second);
        else
            qunsetenv(it->first.constData());
    }
}

// Checks the paths first, then builds the script and the association files, then writes
// everything. Any failure sets m_error.
void OpenerRecorder::prepare(const QStringList& mimeTypes) {
    const QString recorder = file(QStringLiteral("recorder.sh"));
    if (!isPlainPath(recorder)) {
        m_error =
            QStringLiteral("the temporary folder %1 has characters xdg-open cannot carry in an Exec line")
                .arg(m_dir.path());
        return;
    }
    // Found now: tests may give the recorder a PATH without the usual folders.
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    if (sleep.isEmpty() || !isPlainPath(sleep)) {
        m_error = QStringLiteral("no usable sleep command in PATH");
        return;
    }
    // Paths go into the script in single quotes; isPlainPath keeps quotes out of them.
    const auto quoted = [this](const QString& name) { return '\'' + QFile::encodeName(file(name)) + '\''; };
    // Each run appends its argument count and then each argument, all NUL-terminated. One file
    // "/x/a.mp4" gives "1\0/x/a.mp4\0". The script then sleeps for the seconds in linger and
    // appends one "x" to finished, so the size of finished counts ends.
    QByteArray script = "#!/bin/sh\n"
                        "# Stands in for the application: records its arguments (their count first, each\n"
                        "# NUL-terminated), runs for a while as a real one would, then records its end.\n"
                        "printf '%s\\0' \"$#\" \"$@\" >> @recorded@\n"
                        "read -r linger < @linger@\n"
                        "@sleep@ \"$linger\"\n"
                        "printf x >> @finished@\n";
    // Recorder file paths are inserted single-quoted. The sleep path is inserted bare, which
    // isPlainPath allows.
    script.replace("@recorded@", quoted(QStringLiteral("recorded")))
        .replace("@linger@", quoted(QStringLiteral("linger")))
        .replace("@finished@", quoted(QStringLiteral("finished")))
        .replace("@sleep@", QFile::encodeName(sleep));

    QByteArray associations = "[Default Applications]\n";
    for (const QString& type : mimeTypes)
        associations += type.toUtf8() + '=' + kDesktopEntry.toUtf8() + '\n';
    // %f passes the opened file's path as the script's single argument.
    const QByteArray entry = "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Opener recorder\n"
                             "NoDisplay=true\n"
                             "Exec=" +
                             QFile::encodeName(recorder) + " %f\n";

    const QString config = m_home + QStringLiteral("/.config");
    const QString data = m_home + QStringLiteral("/.local/share");
    const QString mimeLink = data + QStringLiteral("/mime");
    const QString mimeDatabase = systemMimeDatabase();
    // The chain stops at its first failure. bin/xdg-open links to the recorder, so on the direct
    // route the program's xdg-open call runs the recorder itself. The mime link is made only when
    // a database was found and nothing is there yet.
    const bool made =
        QDir().mkpath(config) && QDir().mkpath(data + QStringLiteral("/applications")) &&
        QDir().mkpath(file(QStringLiteral("config-dirs"))) &&
        QDir().mkpath(file(QStringLiteral("data-dirs"))) && QDir().mkpath(file(QStringLiteral("bin"))) &&
        writeFile(recorder, script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
        QFile::link(recorder, file(QStringLiteral("bin/xdg-open"))) &&
        writeFile(file(QStringLiteral("linger")), "0\n") && writeFile(file(QStringLiteral("mailcap")), {}) &&
        writeFile(config + QStringLiteral("/mimeapps.list"), associations) &&
        writeFile(data + QStringLiteral("/applications/") + kDesktopEntry, entry) &&
        (mimeDatabase.isEmpty() || QFileInfo(mimeLink).exists() || QFile::link(mimeDatabase, mimeLink));
    if (!made) m_error = QStringLiteral("cannot set up the recorder in %1").arg(m_dir.path());
}

QList<std::pair<QString, QString>> OpenerRecorder::variables(Route route,
                                                             const QProcessEnvironment& base) const {
    // These values are set on every route.
    QList<std::pair<QString, QString>> vars = {
        {QStringLiteral("HOME"), m_home},
        {QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config")},
        {QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/.local/share")},
        // Empty folders, not empty values: an empty value means the system's folders.
        {QStringLiteral("XDG_CONFIG_DIRS"), file(QStringLiteral("config-dirs"))},
        {QStringLiteral("XDG_DATA_DIRS"), file(QStringLiteral("data-dirs"))},
        // Without it xdg-open asks D-Bus and the X server which desktop runs and may hand over to gio or
        // kde-open.
        {QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic")},
        // xdg-open's last resorts when no association fits would reach real programs: a browser, and
        // run-mailcap with the system's mailcap.
        {QStringLiteral("BROWSER"), QStringLiteral("false")},
        {QStringLiteral("MAILCAPS"), file(QStringLiteral("mailcap"))},
    };
    // DISPLAY is added only when neither DISPLAY nor WAYLAND_DISPLAY is set.
    if (base.value(QStringLiteral("DISPLAY")).isEmpty() &&
        base.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        vars.append({QStringLiteral("DISPLAY"), kPlaceholderDisplay});
    // Putting bin first makes xdg-open resolve to the recorder link. With an empty base PATH, PATH
    // becomes bin alone. Other routes keep PATH, so the real xdg-open runs and reaches the
    // recorder through the association.
    if (route == Route::Direct) {
        const QString path = base.value(QStringLiteral("PATH"));
        vars.append({QStringLiteral("PATH"),
                     file(QStringLiteral("bin")) + (path.isEmpty() ? QString() : u':' + path)});
    }
    return vars;
}

QProcessEnvironment OpenerRecorder::environment(Route route, const QProcessEnvironment& base) const {
    // Every variable from variables() replaces any base value of the same name.
    QProcessEnvironment env = base;
    for (const auto& [name, value] : variables(route, base))
        env.insert(name, value);
    return env;
}

void OpenerRecorder::applyToCurrentProcess(Route route) {
    for (const auto& [name, value] : variables(route, QProcessEnvironment::systemEnvironment())) {
        const QByteArray key = name.toLocal8Bit();
        // Only the first save of each name is kept. A second call therefore cannot overwrite the
        // original value with the recorder's.
        const bool known = std::any_of(m_saved.cbegin(), m_saved.cend(),
                                       [&](const auto& saved) { return saved.first == key; });
        if (!known) {
            std::optional<QByteArray> old;
            if (qEnvironmentVariableIsSet(key.constData())) old = qgetenv(key.constData());
            m_saved.append({key, old});
        }
        qputenv(key.constData(), QFile::encodeName(value));
    }
}

// Milliseconds become seconds with three decimals, so 1500 gives "1.500". Only runs that read
// linger afterwards use the new value.
void OpenerRecorder::setLinger(int ms) {
    writeFile(file(QStringLiteral("linger")), QByteArray::number(ms / 1000.0, 'f', 3) + '\n');
}

QList<QByteArrayList> OpenerRecorder::invocations() const {
    QFile log(file(QStringLiteral("recorded")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = log.readAll();
    // Only fields whose NUL has been written are complete.
    QByteArrayList fields;
    qsizetype start = 0;
    // A trailing field with no NUL yet is left out.
    for (qsizetype end; (end = bytes.indexOf('\0', start)) >= 0; start = end + 1)
        fields.append(bytes.mid(start, end - start));

    QList<QByteArrayList> result;
    for (qsizetype i = 0; i < fields.size();) {
        bool ok = false;
        const int count = fields[i].toInt(&ok);
        // Parsing stops at a count that does not parse, is negative, or whose arguments are not
        // all complete yet. A half-written last run is picked up by a later call.
        if (!ok || count < 0 || i + 1 + count > fields.size()) break;
        result.append(fields.mid(i + 1, count));
        i += 1 + count;
    }
    return result;
}

// Flattens all invocations into one list, so waitForArguments counts arguments rather than runs.
QByteArrayList OpenerRecorder::arguments() const {
    QByteArrayList all;
    for (const QByteArrayList& arguments : invocations())
        all += arguments;
    return all;
}

bool OpenerRecorder::waitForArguments(int count, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    while (arguments().size() < count) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

int OpenerRecorder::finishedCount() const {
    // The file's size is its number of "x" marks, one per ended run. A missing file gives 0.
    return int(QFileInfo(file(QStringLiteral("finished"))).size());
}

bool OpenerRecorder::waitForFinished(int count, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    while (finishedCount() < count) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(kPollMs);
    }
    return true;
}
