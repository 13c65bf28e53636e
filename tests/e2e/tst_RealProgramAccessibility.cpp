// The real program as a screen reader meets it: the AT-SPI registry on a session bus of the test's own, the
// program with its accessibility switched on as a desktop does when a screen reader runs, and its tree read
// through pyatspi, the library Orca reads with, by a small script beside this test.

#include "PrivateSessionBus.h"
#include "RealProgramFixture.h"
#include "XvfbSession.h"

#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

const QString kBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
// pyatspi is Debian's, installed for Debian's own interpreter, whatever python3 comes first on the path.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kApplication = QStringLiteral("selvora");
// The bus, the registry and the program answer one another; on a loaded machine that takes a while.
constexpr int kWaitMs = 30000;

QString readerScript() {
    return QFINDTESTDATA("read_accessible_tree.py");
}

// What is missing for the test to run at all, or nothing.
QString missingProgram() {
    if (!QFileInfo(kBusLauncher).isExecutable())
        return kBusLauncher + QStringLiteral(" is missing (package at-spi2-core)");
    QProcess probe;
    probe.start(kPython, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    if (!probe.waitForFinished(kWaitMs) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return QStringLiteral("%1 cannot import pyatspi (package python3-pyatspi)").arg(kPython);
    if (readerScript().isEmpty()) return QStringLiteral("read_accessible_tree.py is missing beside the test");
    return {};
}

// The desktop's accessibility bus: the launcher hands its address out on the session bus and starts the
// registry on it when a client first asks. It keeps its sockets in a folder of the test's.
class AccessibilityBus {
  public:
    AccessibilityBus(const PrivateSessionBus& session, const QString& display) {
        QProcessEnvironment environment = session.environment(QProcessEnvironment::systemEnvironment());
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        m_environment = environment;
        m_launcher.setProcessEnvironment(environment);
        m_launcher.setProcessChannelMode(QProcess::MergedChannels);
        m_launcher.setStandardInputFile(QProcess::nullDevice());
        m_launcher.start(kBusLauncher, {QStringLiteral("--launch-immediately")});
    }
    ~AccessibilityBus() {
        m_launcher.terminate();
        if (!m_launcher.waitForFinished(kWaitMs)) m_launcher.kill();
        m_launcher.waitForFinished(kWaitMs);
    }

    // Where a client of the bus runs: the display and the session bus that lead to it.
    QProcessEnvironment environment() const { return m_environment; }
    QString output() { return QString::fromLocal8Bit(m_launcher.readAll()); }

  private:
    QTemporaryDir m_dir;
    QProcess m_launcher;
    QProcessEnvironment m_environment;
};

// One reading of the program's tree, as the script reports it; empty while the program is not on the bus.
QJsonObject readTree(const QProcessEnvironment& environment, QString* error) {
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.start(kPython, {readerScript(), QStringLiteral("tree"), kApplication});
    if (!reader.waitForFinished(kWaitMs)) {
        *error = QStringLiteral("the reader did not finish");
        reader.kill();
        reader.waitForFinished();
        return {};
    }
    *error = QString::fromLocal8Bit(reader.readAllStandardError());
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The one list in a reading, and its only selected or focused row; empty when there is not exactly one.
QJsonObject onlyRow(const QJsonObject& tree, const QString& which) {
    const QJsonArray lists = tree.value(QStringLiteral("lists")).toArray();
    if (lists.size() != 1) return {};
    const QJsonArray rows = lists.first().toObject().value(which).toArray();
    return rows.size() == 1 ? rows.first().toObject() : QJsonObject();
}

QString nameOf(const QJsonObject& row) {
    return row.value(QStringLiteral("name")).toString();
}

QStringList strings(const QJsonValue& array) {
    QStringList list;
    for (const QJsonValue& value : array.toArray())
        list.append(value.toString());
    return list;
}

// A screen reader's ear: the script's watch, one JSON line for each object of the program that takes the
// focus, as the program announces it.
class FocusWatch {
  public:
    explicit FocusWatch(const QProcessEnvironment& environment) {
        m_process.setProcessEnvironment(environment);
        m_process.start(kPython, {readerScript(), QStringLiteral("watch"), kApplication});
    }
    ~FocusWatch() {
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }

    // Waits for the watch to listen, so that no announcement comes before it.
    bool waitUntilReady() { return !nextLine().isNull() && m_lastLine == "ready"; }

    // Waits for an announcement of a focused object with that name; true when it came.
    bool waitForFocusOn(const QString& name, QJsonObject* announced) {
        QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            if (nextLine(deadline).isNull()) return false;
            const QJsonObject object = QJsonDocument::fromJson(m_lastLine).object();
            m_heard.append(QString::fromUtf8(m_lastLine));
            if (object.value(QStringLiteral("name")).toString() == name) {
                *announced = object;
                return true;
            }
        }
        return false;
    }
    QByteArray heard() { return (m_heard.join(u'\n') + u'\n').toUtf8() + m_process.readAllStandardError(); }

  private:
    // The next line the watch prints; null when none came in time.
    QByteArray nextLine(QDeadlineTimer deadline = QDeadlineTimer(kWaitMs)) {
        while (!m_process.canReadLine()) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired() ||
                !m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                return m_lastLine = QByteArray();
        }
        return m_lastLine = m_process.readLine().trimmed();
    }

    QProcess m_process;
    QByteArray m_lastLine;
    QStringList m_heard;
};

} // namespace

class TestRealProgramAccessibility : public QObject {
    Q_OBJECT

  private slots:
    // The window is a frame named "Selvora", the picture buttons are named, and the entry list is a list
    // whose selected and focused row names the selected entry and follows it as keys move it; the reader
    // hears each new row as the program announces it.
    void screenReaderFollowsTheSelection() {
        const QString missing = missingProgram();
        if (!missing.isEmpty()) QSKIP(qPrintable(missing));
        XvfbSession screen;
        QVERIFY2(screen.isRunning(), qPrintable(screen.errorText()));
        PrivateSessionBus session;
        QVERIFY2(session.isRunning(), qPrintable(session.errorText()));
        AccessibilityBus accessibility(session, screen.display());
        QDBusConnection desktop = session.connect(QStringLiteral("desktop"));
        QTRY_VERIFY2_WITH_TIMEOUT(desktop.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")),
                                  qPrintable(accessibility.output()), kWaitMs);

        // Slot 1 lists ".." then the names in their order: a.mp4, b.mp4, Series; the program starts on a.mp4.
        RealProgramFixture f(screen);
        VERIFY_FIXTURE(f);
        f.tree.file("slot1/a.mp4");
        f.tree.file("slot1/b.mp4");
        f.tree.folder("slot1/Series");
        QVERIFY(f.writeSettings(f.startSettings(1, 2).slotEntry(1, 2).extensions(".mp4")));
        f.program.setEnvironmentAdjustment([&](const QProcessEnvironment& environment) {
            QProcessEnvironment adjusted = session.environment(environment);
            adjusted.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
            return adjusted;
        });

        // The watch listens before the program starts, which learns of it from the registry as it comes up.
        FocusWatch watch(accessibility.environment());
        QVERIFY2(watch.waitUntilReady(), watch.heard().constData());
        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());

        QJsonObject reading;
        QString error;
        QTRY_VERIFY2_WITH_TIMEOUT(!(reading = readTree(accessibility.environment(), &error)).isEmpty(),
                                  qPrintable(error), kWaitMs);
        QCOMPARE(strings(reading.value(QStringLiteral("frames"))), QStringList{"Selvora"});
        QCOMPARE(strings(reading.value(QStringLiteral("buttons"))),
                 (QStringList{"Open selected", "File ++", "File --", "Open folder edit dialog", "Prev folder",
                              "Next folder", "Open log"}));
        QCOMPARE(reading.value(QStringLiteral("lists")).toArray().first()[QStringLiteral("rows")].toInt(),
                 300);
        QCOMPARE(nameOf(onlyRow(reading, QStringLiteral("selected"))), "a.mp4");

        // Making the window the active one (the first, empty round of keys) puts the focus on the list, and
        // with it on the selected row.
        for (const auto& [keys, name, description] :
             {std::tuple{QStringList{}, "a.mp4", "number 2"},
              {QStringList{QStringLiteral("Down")}, "b.mp4", "number 3"},
              {QStringList{QStringLiteral("Down")}, "Series", "number 4, folder"},
              {QStringList{QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up")}, "..",
               "number 1, folder"}}) {
            QVERIFY2(run->pressKeys(keys), run->diagnostics().constData());
            QJsonObject announced;
            QVERIFY2(watch.waitForFocusOn(QString::fromUtf8(name), &announced), watch.heard().constData());
            QCOMPARE(announced.value(QStringLiteral("role")).toString(), "list item");
            QCOMPARE(announced.value(QStringLiteral("description")).toString(), description);
            reading = readTree(accessibility.environment(), &error);
            QCOMPARE(onlyRow(reading, QStringLiteral("selected")),
                     onlyRow(reading, QStringLiteral("focused")));
            QCOMPARE(nameOf(onlyRow(reading, QStringLiteral("focused"))), name);
        }
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }
};

QTEST_MAIN(TestRealProgramAccessibility)
#include "tst_RealProgramAccessibility.moc"
