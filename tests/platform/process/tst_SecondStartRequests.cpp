/*
 * Checks SecondStartRequests, which listens on a local socket at the given path and emits
 * requested, together with its static send used by a second start. Each row sends bytes with send
 * and compares the argument of the single requested signal. Tokens of up to
 * WaylandActivation::kMaxTokenSize bytes, including slashes, hyphens and underscores, pass exactly
 * as sent. An over-long token, or one holding a line break, blank, zero byte or non-ASCII byte,
 * arrives empty, yet the signal still fires.
 */
#include "platform/process/SecondStartRequests.h"
#include "platform/window/WaylandActivation.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A second start reaches the running copy through its socket and hands on its activation token; what is no
// token never gets through, and a request comes through whatever the second start wrote.
class TestSecondStartRequests : public QObject {
    Q_OBJECT

  private slots:
    void handsOnTheToken_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("token");
        QTest::newRow("no token") << QByteArray() << QByteArray();
        QTest::newRow("wlroots' token") << QByteArray("4f1ab62b5d6a8f7c9e0d1c2b3a495867")
                                        << QByteArray("4f1ab62b5d6a8f7c9e0d1c2b3a495867");
        QTest::newRow("a token with slashes and an underscore")
            << QByteArray("gnome-shell/selvora/1234-5-host_TIME42")
            << QByteArray("gnome-shell/selvora/1234-5-host_TIME42");
        // Exactly kMaxTokenSize bytes still passes; the next row's one extra byte gets the token
        // dropped.
        QTest::newRow("the longest token") << QByteArray(WaylandActivation::kMaxTokenSize, 'a')
                                           << QByteArray(WaylandActivation::kMaxTokenSize, 'a');
        QTest::newRow("too long") << QByteArray(WaylandActivation::kMaxTokenSize + 1, 'a') << QByteArray();
        QTest::newRow("far too long")
            << QByteArray(WaylandActivation::kMaxTokenSize * 64, 'a') << QByteArray();
        QTest::newRow("a line break") << QByteArray("abc\nXDG_ACTIVATION_TOKEN=x") << QByteArray();
        QTest::newRow("a blank") << QByteArray("abc def") << QByteArray();
        // The array is built with an explicit length so the zero byte is kept; the const char*
        // constructor would stop at it.
        QTest::newRow("a zero byte") << QByteArray("abc\0def", 7) << QByteArray();
        QTest::newRow("beyond ASCII") << QByteArray("abc\xc3\xa9") << QByteArray();
    }
    void handsOnTheToken() {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, token);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Selvora.socket"));
        SecondStartRequests requests(path);
        QSignalSpy spy(&requests, &SecondStartRequests::requested);
        SecondStartRequests::send(path, sent);
        // wait returns once requested fires, and the size check then shows it fired only once.
        QVERIFY(spy.wait());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toByteArray(), token);
    }

    // A second start that connects and then hangs still brings the window forward, once the running copy has
    // stopped waiting for it.
    void hangingSecondStartStillCounts() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Selvora.socket"));
        SecondStartRequests requests(path);
        QSignalSpy spy(&requests, &SecondStartRequests::requested);
        QLocalSocket hanging;
        hanging.connectToServer(path);
        QVERIFY(hanging.waitForConnected());
        // The socket stays open after writing, so the running copy never sees the sender finish.
        // The signal can only come once it stops waiting, and the 5000 ms wait leaves room for
        // that.
        hanging.write("abc");
        QVERIFY(hanging.waitForBytesWritten());
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toByteArray(), QByteArray("abc"));
    }
};

QTEST_GUILESS_MAIN(TestSecondStartRequests)
#include "tst_SecondStartRequests.moc"
