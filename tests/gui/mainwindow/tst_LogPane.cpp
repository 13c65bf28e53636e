#include "CoreFixture.h"
#include "gui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

// The real main window on the offscreen platform; its log pane shows a few lines at a time.
class LogFixture : public CoreFixture {
  public:
    LogFixture() {
        writeIni(StartSettings(2).folder(slotPath(2)).text());
        browser.start(environment());
        QVERIFY(settled());
        window = std::make_unique<MainWindow>(browser);
        window->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
    }
    LogView& log() { return browser.log(); }
    // Made when the log is first shown.
    QPlainTextEdit* pane() const { return window->logView(); }
    QScrollBar* bar() const { return pane()->verticalScrollBar(); }
    void addLines(int count) {
        for (int i = 0; i < count; ++i)
            log().append(QStringLiteral("line %1").arg(++m_added));
    }
    // The line drawn at the bottom of the pane.
    QString bottomLine() const {
        return pane()->cursorForPosition(QPoint(4, pane()->viewport()->height() - 4)).block().text();
    }
    QString newestLine() { return log().lines().constLast(); }

    std::unique_ptr<MainWindow> window;

  private:
    int m_added = 0;
};

class TestLogPane : public QObject {
    Q_OBJECT
  private slots:
    // What the person does, in order: "show" and "hide" (the log button), "lines" (many new lines), "bar up"
    // (a click on the scroll bar above its handle), "wheel up" and "end" (Ctrl+End in the pane).
    void followsTheNewestLine_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("showsNewest");
        QTest::newRow("lines written while hidden") << QStringList{"lines", "show"} << true;
        QTest::newRow("lines written while shown") << QStringList{"show", "lines", "lines"} << true;
        QTest::newRow("scrolled up with the bar") << QStringList{"show", "lines", "bar up", "lines"} << false;
        QTest::newRow("scrolled up with the wheel")
            << QStringList{"show", "lines", "wheel up", "lines"} << false;
        QTest::newRow("scrolled back to the end")
            << QStringList{"show", "lines", "bar up", "lines", "end", "lines"} << true;
        QTest::newRow("hidden and shown again")
            << QStringList{"show", "lines", "bar up", "hide", "lines", "show"} << true;
    }
    void followsTheNewestLine() {
        QFETCH(QStringList, steps);
        QFETCH(bool, showsNewest);
        LogFixture f;
        int valueUp = -1;
        for (const QString& step : steps) {
            if (step == u"show" || step == u"hide") {
                f.log().toggleVisible();
                QVERIFY(f.pane());
                QCOMPARE(f.pane()->isVisible(), step == u"show");
            } else if (step == u"lines") {
                f.addLines(40);
            } else if (step == u"bar up") {
                QTest::mouseClick(f.bar(), Qt::LeftButton, {}, QPoint(f.bar()->width() / 2, 20));
            } else if (step == u"wheel up") {
                const QPointF at(10, 10);
                QWheelEvent wheel(at, f.pane()->viewport()->mapToGlobal(at), {}, {0, 240}, Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(f.pane()->viewport(), &wheel);
            } else if (step == u"end") {
                QTest::keyClick(f.pane(), Qt::Key_End, Qt::ControlModifier);
            }
            if (step.endsWith(u" up")) {
                valueUp = f.bar()->value();
                QVERIFY(valueUp < f.bar()->maximum());
            }
        }
        QVERIFY(f.bar()->maximum() > 0);
        QCOMPARE(f.log().followsNewestLine(), showsNewest);
        QCOMPARE(f.bottomLine() == f.newestLine(), showsNewest);
        // Left where the person put it, the view does not move by itself.
        if (!showsNewest) QCOMPARE(f.bar()->value(), valueUp);
    }
};

QTEST_MAIN(TestLogPane)
#include "tst_LogPane.moc"
