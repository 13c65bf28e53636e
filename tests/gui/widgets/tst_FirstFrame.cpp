#include "gui/widgets/FirstFrame.h"

#include <QTest>
#include <QWidget>

namespace {

// A window that counts its own paints.
class CountingWindow : public QWidget {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class TestFirstFrame : public QObject {
    Q_OBJECT
  private slots:
    // The call waits for the first frame, comes once, and not again with later frames.
    void runsOnceAfterTheFirstPaint() {
        CountingWindow window;
        window.resize(200, 100);
        int calls = 0;
        int paintsAtCall = -1;
        afterFirstFrame(window, [&] {
            ++calls;
            paintsAtCall = window.paints;
        });
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);

        window.show();
        QTRY_COMPARE(calls, 1);
        QVERIFY(paintsAtCall >= 1);

        const int paintsBefore = window.paints;
        window.repaint();
        QCOMPARE(window.paints, paintsBefore + 1);
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_FirstFrame.moc"
