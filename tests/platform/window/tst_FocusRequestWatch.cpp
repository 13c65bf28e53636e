#include "platform/window/FocusRequestWatch.h"

#include <QTest>

namespace {
// Short, so that the cases run quickly; the real watch gives the window system a second.
constexpr int kAnswerTimeMs = 40;
} // namespace

// A request for the focus that the window system leaves unanswered is named once; one it answers is not.
class TestFocusRequestWatch : public QObject {
    Q_OBJECT

  private slots:
    void namesUnansweredRequests_data() {
        QTest::addColumn<bool>("activeBefore");
        QTest::addColumn<bool>("activeAfter");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("lines");
        QTest::newRow("unanswered") << false << false << 1 << 1;
        QTest::newRow("unanswered again, named once") << false << false << 3 << 1;
        QTest::newRow("answered within the time") << false << true << 1 << 0;
        QTest::newRow("already active") << true << true << 1 << 0;
        QTest::newRow("active when asked, the focus out heard after") << true << false << 1 << 1;
    }
    void namesUnansweredRequests() {
        QFETCH(bool, activeBefore);
        QFETCH(bool, activeAfter);
        QFETCH(int, requests);
        QFETCH(int, lines);
        QStringList log;
        FocusRequestWatch watch(
            QStringLiteral("sway, Wayland through XWayland"),
            [&log](const QString& line) { log.append(line); }, kAnswerTimeMs);
        watch.setWindowActive(activeBefore);
        for (int request = 0; request < requests; ++request) {
            watch.requested();
            watch.setWindowActive(activeAfter);
            if (lines > 0) QTRY_COMPARE(log.size(), 1);
            watch.setWindowActive(activeBefore);
        }
        // Nothing more comes once the time for the last request is over.
        QTest::qWait(kAnswerTimeMs * 3);
        QCOMPARE(log.size(), lines);
        if (lines > 0)
            QCOMPARE(log.first(), QStringLiteral("Focus not given by : sway, Wayland through XWayland"));
    }
};

QTEST_GUILESS_MAIN(TestFocusRequestWatch)
#include "tst_FocusRequestWatch.moc"
