#include "OrdinaryUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// Starting Xvfb and the program in a child takes a while; the longest case of this kind runs dozens of them.
constexpr int kChildTimeoutMs = 800000;
constexpr char kUser[] = "nobody";
// Tells the child where the copies are: each under this folder at its original absolute path.
constexpr char kCopiesVariable[] = "SELVORA_TEST_COPIES";

constexpr QFile::Permissions kOpenFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther;
constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QString copyOf(const QString& copies, const QString& path) {
    return copies + QFileInfo(path).absoluteFilePath();
}

// Where the sanitizers of the child write their reports, and the folder the same options name for them.
struct ReportFolder {
    QString child;
    QString original;
};

// One fresh folder under /tmp for one run as the other user, gone with this object: copies/ holds what the
// child reads, open to everyone; home/ and reports/ are the other user's own.
class SharedFolder {
  public:
    explicit SharedFolder(const passwd& account)
        : m_folder(QStringLiteral("/tmp/selvora-ordinary-user-XXXXXX")), m_uid(account.pw_uid),
          m_gid(account.pw_gid) {
        if (!m_folder.isValid() || !QFile::setPermissions(m_folder.path(), kOpenFolder) ||
            !makeOpenFolders(copies()) || !makeOwnFolder(home()) || !makeOwnFolder(reports()))
            fail(QStringLiteral("cannot prepare %1 for the user %2").arg(m_folder.path(), kUser));
    }

    QString error() const { return m_error; }
    QString copies() const { return m_folder.filePath(QStringLiteral("copies")); }
    QString home() const { return m_folder.filePath(QStringLiteral("home")); }
    QString reports() const { return m_folder.filePath(QStringLiteral("reports")); }

    // A copy anyone may read, and run where the file may be run, in folders anyone may enter.
    QString copy(const QString& path) {
        const QString target = copyOf(copies(), path);
        if (QFileInfo::exists(target)) return target;
        QFile::Permissions permissions =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (QFile::permissions(path) & QFile::ExeOwner)
            permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        if (!makeOpenFolders(QFileInfo(target).path()) || !QFile::copy(path, target) ||
            !QFile::setPermissions(target, permissions))
            fail(QFileInfo::exists(path) ? QStringLiteral("cannot copy %1 to %2").arg(path, target)
                                         : QStringLiteral("%1 is missing: build it first").arg(path));
        return target;
    }

    // A folder of the other user's own for the reports of one sanitizer's options.
    QString reportFolder() {
        const QString folder = reports() + u'/' + QString::number(m_reportFolders++);
        if (!makeOwnFolder(folder)) fail(QStringLiteral("cannot make %1").arg(folder));
        return folder;
    }

  private:
    void fail(const QString& error) {
        if (m_error.isEmpty()) m_error = error;
    }

    // Each missing folder down to path, made open to everyone: the umask may be stricter.
    bool makeOpenFolders(const QString& path) const {
        const QString below = QDir(m_folder.path()).relativeFilePath(path);
        QString folder = m_folder.path();
        for (const QString& name : below.split(u'/', Qt::SkipEmptyParts)) {
            folder += u'/' + name;
            if (QFileInfo(folder).isDir()) continue;
            if (!QDir().mkdir(folder) || !QFile::setPermissions(folder, kOpenFolder)) return false;
        }
        return true;
    }

    bool makeOwnFolder(const QString& path) const {
        return QDir().mkdir(path) && QFile::setPermissions(path, kPrivateFolder) &&
               ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
    }

    QTemporaryDir m_folder;
    uid_t m_uid;
    gid_t m_gid;
    int m_reportFolders = 0;
    QString m_error;
};

// The sanitizers' options name files by path: suppression lists to read and the prefix of the reports'
// files. Those lists are read from copies, and the reports go to folders of the child's own, to be carried
// back to the named folder once it has ended. Options end at a colon, a comma or a blank.
QString optionsForChild(const QString& options, SharedFolder& shared, QList<ReportFolder>& reportFolders) {
    static const QRegularExpression pathOption(
        QStringLiteral("(?:^|[:,\\s])(log_path|suppressions)=([^:,\\s]+)"));
    QString result;
    qsizetype done = 0;
    for (auto matches = pathOption.globalMatch(options); matches.hasNext();) {
        const QRegularExpressionMatch option = matches.next();
        const QString value = option.captured(2);
        QString childValue = value;
        if (option.captured(1) == QLatin1String("suppressions")) {
            childValue = shared.copy(value);
        } else if (value != QLatin1String("stderr") && value != QLatin1String("stdout")) {
            const QFileInfo prefix(value);
            const ReportFolder folder{shared.reportFolder(), prefix.absolutePath()};
            reportFolders.append(folder);
            childValue = folder.child + u'/' + prefix.fileName();
        }
        result += options.mid(done, option.capturedStart(2) - done) + childValue;
        done = option.capturedEnd(2);
    }
    return result + options.mid(done);
}

QStringList carryBackReports(const QList<ReportFolder>& reportFolders) {
    QStringList failures;
    for (const ReportFolder& folder : reportFolders) {
        for (const QString& name : QDir(folder.child).entryList(QDir::Files | QDir::Hidden)) {
            // A report of an earlier process of the same number keeps its place.
            QString target = folder.original + u'/' + name;
            for (int n = 2; QFileInfo::exists(target); ++n)
                target = folder.original + u'/' + name + u'.' + QString::number(n);
            if (!QFile::copy(folder.child + u'/' + name, target)) failures.append(target);
        }
    }
    return failures;
}

void runAgainAsOrdinaryUser(const QStringList& needs) {
    const passwd* account = ::getpwnam(kUser);
    QVERIFY2(account, "there is no user nobody to run the case as");
    SharedFolder shared(*account);
    QVERIFY2(shared.error().isEmpty(), qPrintable(shared.error()));
    const QString testProgram = shared.copy(QCoreApplication::applicationFilePath());
    for (const QString& path : needs)
        shared.copy(path);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QList<ReportFolder> reportFolders;
    for (const QString& name : environment.keys()) {
        if (name.endsWith(QLatin1String("SAN_OPTIONS")))
            environment.insert(name, optionsForChild(environment.value(name), shared, reportFolders));
    }
    QVERIFY2(shared.error().isEmpty(), qPrintable(shared.error()));
    // Root's own folders are not for nobody: the child's files, settings and caches go to its home.
    environment.insert(QStringLiteral("HOME"), shared.home());
    environment.insert(QStringLiteral("TMPDIR"), shared.home());
    for (const char* name :
         {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QString::fromLatin1(kCopiesVariable), shared.copies());

    QString testCase = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag()) testCase += u':' + QString::fromLocal8Bit(tag);
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(shared.home());
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(account->pw_uid),
                 QStringLiteral("--regid=%1").arg(account->pw_gid), QStringLiteral("--clear-groups"),
                 QStringLiteral("--"), testProgram, testCase});
    const bool ended = child.waitForFinished(kChildTimeoutMs);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAll();
    // Whatever the outcome: a report is what tells why the child failed.
    const QStringList lostReports = carryBackReports(reportFolders);
    QVERIFY2(
        lostReports.isEmpty(),
        qPrintable(QStringLiteral("cannot carry back the sanitizers' reports to ") + lostReports.join(u' ')));
    QVERIFY2(ended, ("the case did not end as the user nobody:\n" + output).constData());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             ("the case failed as the user nobody:\n" + output).constData());
    // A filter that matched no case, or a case that skipped itself, would end well without a test.
    const QByteArray passed = "::" + QByteArray(QTest::currentTestFunction()) + '(';
    bool passedHere = false;
    for (const QByteArray& line : output.split('\n'))
        passedHere = passedHere || (line.startsWith("PASS   : ") && line.contains(passed));
    QVERIFY2(passedHere, ("the case did not pass as the user nobody:\n" + output).constData());
}

} // namespace

bool continuesAsOrdinaryUser(const QStringList& needs) {
    if (::geteuid() != 0) return true;
    runAgainAsOrdinaryUser(needs);
    return false;
}

QString reachablePath(const QString& path) {
    const QString copies = qEnvironmentVariable(kCopiesVariable);
    return copies.isEmpty() ? path : copyOf(copies, path);
}
