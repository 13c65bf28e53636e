/*
 * Checks ScreenPlacement's two start points for a window of a given outer size on a screen
 * rectangle. mainWindowStart keeps the window at least one pixel in from the screen's top-left
 * corner, and centredOn centres it with no such floor. Each test pairs a _data table of screen,
 * size and expected point with a slot that fetches one row and compares.
 */
#include "core/rules/ScreenPlacement.h"

#include <QTest>

class TestScreenPlacement : public QObject {
    Q_OBJECT
  private slots:
    void mainWindowStart_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("expected");
        // Spare space is 144 by 240; the rows expect x at the spare width less 10 (134) and y at
        // half the spare height (120), each counted from the screen's corner.
        QTest::newRow("full hd") << QRect(0, 0, 1920, 1080) << QSize(1776, 840) << QPoint(134, 120);
        QTest::newRow("odd spare height rounds towards the top")
            << QRect(0, 0, 1920, 1080) << QSize(1776, 839) << QPoint(134, 120);
        QTest::newRow("least spare that moves off the first pixel")
            << QRect(0, 0, 1920, 1080) << QSize(1920 - 12, 1080 - 4) << QPoint(2, 2);
        // Spare 11 gives 1 and spare 3 halves to 1, the same one-pixel floor that the exact-fit
        // and larger cases fall back to.
        QTest::newRow("spare of 11 and 3 starts at the first pixel")
            << QRect(0, 0, 1920, 1080) << QSize(1920 - 11, 1080 - 3) << QPoint(1, 1);
        QTest::newRow("exactly the screen") << QRect(0, 0, 1920, 1080) << QSize(1920, 1080) << QPoint(1, 1);
        QTest::newRow("larger than the screen") << QRect(0, 0, 1280, 720) << QSize(1776, 840) << QPoint(1, 1);
        QTest::newRow("too wide only") << QRect(0, 0, 1280, 1080) << QSize(1776, 840) << QPoint(1, 120);
        QTest::newRow("too high only") << QRect(0, 0, 1920, 720) << QSize(1776, 840) << QPoint(134, 1);
        QTest::newRow("screen right of another")
            << QRect(1280, 0, 1920, 1080) << QSize(1776, 840) << QPoint(1414, 120);
        // Spare 142 by 215 gives 132 and 107, added to the screen's corner at 2560, 400.
        QTest::newRow("screen offset both ways")
            << QRect(2560, 400, 1920, 1080) << QSize(1778, 865) << QPoint(2692, 507);
        // Even off the origin the floor is one pixel past the screen's own corner, here -1280 and
        // -720.
        QTest::newRow("smaller screen left of and above the origin")
            << QRect(-1280, -720, 1280, 720) << QSize(1776, 840) << QPoint(-1279, -719);
    }
    void mainWindowStart() {
        QFETCH(QRect, screen);
        QFETCH(QSize, outer);
        QFETCH(QPoint, expected);
        QCOMPARE(ScreenPlacement::mainWindowStart(screen, outer), expected);
    }

    void centredOn_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("expected");
        // 1920 - 1700 = 220 halves to 110 and 1080 - 375 = 705 halves to 352, the odd half
        // dropped.
        QTest::newRow("full hd") << QRect(0, 0, 1920, 1080) << QSize(1700, 375) << QPoint(110, 352);
        QTest::newRow("with a frame") << QRect(0, 0, 1920, 1080) << QSize(1710, 405) << QPoint(105, 337);
        QTest::newRow("screen right of another")
            << QRect(1920, 0, 2560, 1440) << QSize(1700, 375) << QPoint(2350, 532);
        QTest::newRow("odd difference rounds towards the left")
            << QRect(0, 0, 1921, 1081) << QSize(1700, 375) << QPoint(110, 353);
        // A negative difference of -904 halves to -452 with no clamp, so the window hangs over
        // both edges.
        QTest::newRow("wider than the screen overlaps both sides")
            << QRect(0, 0, 800, 600) << QSize(1704, 379) << QPoint(-452, 110);
    }
    void centredOn() {
        QFETCH(QRect, screen);
        QFETCH(QSize, outer);
        QFETCH(QPoint, expected);
        QCOMPARE(ScreenPlacement::centredOn(screen, outer), expected);
    }
};

QTEST_GUILESS_MAIN(TestScreenPlacement)
#include "tst_ScreenPlacement.moc"
