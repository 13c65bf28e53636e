#include "platform/sessionbus/MediaKeyWords.h"

#include <QTest>

class TestMediaKeyWords : public QObject {
    Q_OBJECT
  private slots:
    // The settings daemon tells every grabber of every application; only our own name, exactly as we grab
    // with it, and only Next and Previous step a slot.
    void daemonKeys_data() {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("step");
        QTest::newRow("Next") << "selvora"
                              << "Next" << 1;
        QTest::newRow("Previous") << "selvora"
                                  << "Previous" << -1;
        QTest::newRow("Play") << "selvora"
                              << "Play" << 0;
        QTest::newRow("Stop") << "selvora"
                              << "Stop" << 0;
        QTest::newRow("another player's Next") << "rhythmbox"
                                               << "Next" << 0;
        QTest::newRow("our name in another case") << "Selvora"
                                                  << "Next" << 0;
        QTest::newRow("a key name in another case") << "selvora"
                                                    << "next" << 0;
    }
    void daemonKeys() {
        QFETCH(QString, application);
        QFETCH(QString, key);
        QFETCH(int, step);
        QCOMPARE(MediaKeyWords::stepOf(application, key), step);
    }

    // "Playing" is what the desktops look for when they pick a player for the keys.
    void playbackStatus() {
        QCOMPARE(MediaKeyWords::playbackStatus(true), "Playing");
        QCOMPARE(MediaKeyWords::playbackStatus(false), "Stopped");
    }
};

QTEST_GUILESS_MAIN(TestMediaKeyWords)
#include "tst_MediaKeyWords.moc"
