#include "OrdinaryUser.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <unistd.h>

namespace {

// Starting Xvfb and the program in a child takes a while; the longest case of this kind runs dozens of them.
constexpr int kChildTimeoutMs = 800000;

} // namespace

bool continuesAsOrdinaryUser() {
    if (::geteuid() != 0) return true;
    QString testCase = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* tag = QTest::currentDataTag()) testCase += u':' + QString::fromLocal8Bit(tag);

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Root's folders are not for nobody to write: the child's temporary files and settings go to /tmp.
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(QStringLiteral("/tmp"));
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"),
                 QCoreApplication::applicationFilePath(), testCase});
    const bool ended = child.waitForFinished(kChildTimeoutMs);
    const QByteArray output = child.readAll();
    [&] {
        QVERIFY2(ended, ("the case did not end as the user nobody:\n" + output).constData());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 ("the case failed as the user nobody:\n" + output).constData());
        // A filter that matched no case, or a case that skipped itself, would end well without a test.
        const QByteArray passed = "::" + QByteArray(QTest::currentTestFunction()) + '(';
        bool passedHere = false;
        for (const QByteArray& line : output.split('\n'))
            passedHere = passedHere || (line.startsWith("PASS   : ") && line.contains(passed));
        QVERIFY2(passedHere, ("the case did not pass as the user nobody:\n" + output).constData());
    }();
    return false;
}
