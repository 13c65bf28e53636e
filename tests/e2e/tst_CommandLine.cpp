// The real program's options, without a display: they are answered before anything would need one, and
// nothing is written.

#include "ProgramUnderTest.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr int kRunTimeoutMs = 10000;

struct Outcome {
    int exitCode = -1;
    bool crashed = true;
    QByteArray out;
    QByteArray err;
};

// Runs the program with no display of any kind and no platform chosen for Qt, so that an application object
// created by mistake would fail loudly instead of drawing offscreen.
Outcome runWithoutDisplay(const ProgramUnderTest& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), program.homePath());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), program.homePath() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), program.runtimePath());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(program.homePath());
    process.start(program.exePath(), arguments);
    Outcome outcome;
    if (!process.waitForFinished(kRunTimeoutMs)) return outcome;
    outcome.crashed = process.exitStatus() != QProcess::NormalExit;
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// Everything in the folder and below it, so that a file written anywhere shows.
QStringList everythingIn(const QString& folder) {
    QStringList names;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        names.append(entry.fileName());
        if (entry.isDir() && !entry.isSymLink())
            for (const QString& inner : everythingIn(entry.filePath()))
                names.append(entry.fileName() + u'/' + inner);
    }
    return names;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

  private slots:
    void options_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // a pattern the standard output must match whole
        QTest::addColumn<QString>("err");

        const QString help = QStringLiteral("Usage: selvora \\[--help \\| --version\\]\n(.*\n)+");
        const QString usage =
            QStringLiteral("selvora: unknown option %1\nUsage: selvora \\[--help \\| --version\\]\n");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << help << QString();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << help << QString();
        QTest::newRow("--version") << QStringList{"--version"} << 0
                                   << QStringLiteral("selvora \\d+\\.\\d+(\\.\\d+)?\n") << QString();
        QTest::newRow("-v") << QStringList{"-v"} << 0 << QStringLiteral("selvora \\d+\\.\\d+(\\.\\d+)?\n")
                            << QString();
        QTest::newRow("help after a file name")
            << QStringList{"video.mp4", "--help"} << 0 << help << QString();
        QTest::newRow("unknown option")
            << QStringList{"--fullscreen"} << 2 << QString() << usage.arg("--fullscreen");
        // Qt's own options would change what the program does: they count as unknown.
        QTest::newRow("a Qt option") << QStringList{"-platform", "offscreen"} << 2 << QString()
                                     << usage.arg("-platform");
        QTest::newRow("unknown before help")
            << QStringList{"-x", "--help"} << 2 << QString() << usage.arg("-x");
    }
    void options() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        ProgramUnderTest program{QStringLiteral(SELVORA_EXE)};
        QVERIFY2(program.isReady(), qPrintable(program.errorText()));
        const QStringList before = everythingIn(program.folder());

        const Outcome outcome = runWithoutDisplay(program, arguments);
        QVERIFY2(!outcome.crashed, outcome.err.constData());
        QCOMPARE(outcome.exitCode, exitCode);
        const auto whole = [](const QString& pattern) {
            return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
        };
        QVERIFY2(whole(out).match(QString::fromUtf8(outcome.out)).hasMatch(), outcome.out.constData());
        QVERIFY2(whole(err).match(QString::fromUtf8(outcome.err)).hasMatch(), outcome.err.constData());
        // No settings file, lock or anything else appeared, beside the program or in its home.
        QCOMPARE(everythingIn(program.folder()), before);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
