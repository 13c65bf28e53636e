#include "TempTree.h"
#include "platform/sessionbus/SessionBusAddress.h"

#include <QTest>

// Where the program looks for the session bus. It must find the bus a desktop session gives it and never
// make one up: no address means no bus, not an autolaunched one.
class TestSessionBusAddress : public QObject {
    Q_OBJECT
  private slots:
    void find_data() {
        QTest::addColumn<QString>("variable");        // "<unset>" leaves DBUS_SESSION_BUS_ADDRESS out
        QTest::addColumn<QByteArray>("runtimeEntry"); // what the runtime folder holds as "bus"
        QTest::addColumn<QString>("expected");        // "<socket>": the runtime folder's bus socket
        const QString unset = QStringLiteral("<unset>");
        const QString socket = QStringLiteral("<socket>");
        QTest::newRow("the variable wins")
            << QStringLiteral("unix:path=/run/user/7/bus,guid=1") << QByteArray("socket")
            << QStringLiteral("unix:path=/run/user/7/bus,guid=1");
        QTest::newRow("the variable as it is, autolaunch too")
            << QStringLiteral("autolaunch:") << QByteArray() << QStringLiteral("autolaunch:");
        QTest::newRow("no variable, the runtime folder's socket") << unset << QByteArray("socket") << socket;
        QTest::newRow("an empty variable counts as none") << QString() << QByteArray("socket") << socket;
        QTest::newRow("no variable, no socket") << unset << QByteArray() << QString();
        QTest::newRow("no variable, a plain file named bus") << unset << QByteArray("file") << QString();
        QTest::newRow("no variable, a folder named bus") << unset << QByteArray("folder") << QString();
    }
    void find() {
        QFETCH(QString, variable);
        QFETCH(QByteArray, runtimeEntry);
        QFETCH(QString, expected);
        // A space in the folder's name shows that the path is escaped as a bus address wants it.
        TempTree tree;
        tree.folder("run time");
        if (runtimeEntry == "socket")
            tree.socket("run time/bus");
        else if (runtimeEntry == "file")
            tree.file("run time/bus");
        else if (runtimeEntry == "folder")
            tree.folder("run time/bus");

        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), tree.filePath(QStringLiteral("run time")));
        if (variable != QLatin1String("<unset>"))
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), variable);
        if (expected == QLatin1String("<socket>")) {
            expected = QStringLiteral("unix:path=") + tree.path() + QStringLiteral("/run%20time/bus");
        }
        QCOMPARE(SessionBusAddress::find(environment), expected);
    }

    void noRuntimeFolderNoBus() { QCOMPARE(SessionBusAddress::find(QProcessEnvironment()), QString()); }
};

QTEST_GUILESS_MAIN(TestSessionBusAddress)
#include "tst_SessionBusAddress.moc"
