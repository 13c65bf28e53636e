#include "platform/window/WaylandActivation.h"

#include "ScopedEnvironment.h"

#include <QTest>

#include <optional>

// The token is where Qt's Wayland platform looks for it while the window asks for the focus, and nowhere
// after: a program Selvora starts later must not be handed a token that was not its own.
class TestWaylandActivation : public QObject {
    Q_OBJECT

  private slots:
    void tokenOnlyForTheRequest_data() {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<bool>("qtTakesIt");
        QTest::newRow("a token Qt takes") << QByteArray("4f1ab62b5d6a") << true;
        QTest::newRow("a token left where it was put") << QByteArray("4f1ab62b5d6a") << false;
        QTest::newRow("no token") << QByteArray() << false;
    }
    void tokenOnlyForTheRequest() {
        QFETCH(QByteArray, token);
        QFETCH(bool, qtTakesIt);
        ScopedEnvironment environment;
        environment.set("XDG_ACTIVATION_TOKEN", std::nullopt);
        std::optional<QByteArray> seen;
        int requests = 0;
        WaylandActivation::activateWith(token, [&] {
            ++requests;
            if (qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN")) seen = qgetenv("XDG_ACTIVATION_TOKEN");
            if (qtTakesIt) qunsetenv("XDG_ACTIVATION_TOKEN");
        });
        QCOMPARE(requests, 1);
        QCOMPARE(seen, token.isEmpty() ? std::nullopt : std::optional(token));
        QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    }
};

QTEST_GUILESS_MAIN(TestWaylandActivation)
#include "tst_WaylandActivation.moc"
