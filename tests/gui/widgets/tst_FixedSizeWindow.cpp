#include "gui/widgets/FixedSizeWindow.h"

#include <QTest>
#include <QWidget>

// A window laid out for one size takes it back whenever something else sizes it, also once the limits that
// hold it have been loosened.
class TestFixedSizeWindow : public QObject {
    Q_OBJECT
  private slots:
    void sizeIsKept_data() {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("resized while shown") << true;
        QTest::newRow("resized before it is shown") << false;
    }
    void sizeIsKept() {
        QFETCH(bool, shownFirst);
        const QSize clientSize(640, 360);
        QWidget window;
        FixedSizeWindow::setUp(window, QStringLiteral("Fixed"), clientSize);
        QCOMPARE(window.size(), clientSize);
        QCOMPARE(window.windowTitle(), "Fixed");
        if (shownFirst) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window.resize(300, 200);
        if (!shownFirst) window.show();
        QTRY_COMPARE(window.size(), clientSize);
        QCOMPARE(window.minimumSize(), clientSize);
        QCOMPARE(window.maximumSize(), clientSize);
    }
};

QTEST_MAIN(TestFixedSizeWindow)
#include "tst_FixedSizeWindow.moc"
