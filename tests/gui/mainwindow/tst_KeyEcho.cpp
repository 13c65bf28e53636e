/*
 * Checks that keys with no command are logged by name, and that keys which act are not, in the
 * main window, its log view and two modal dialogs. Each test builds an EchoFixture, sends keys
 * through key(), and compares newLines() with the expected log lines. Held keys are tested two
 * ways: as auto-repeat presses, and as fresh presses timed by a clock the test drives through
 * keyEcho().setClock. Dialog tests put their keys in a ModalScript callback, which runs while the
 * modal is open.
 */
#include "CoreFixture.h"
#include "FullHdScreen.h"
#include "ScriptedModal.h"
#include "gui/dialogs/DeleteConfirmationDialog.h"
#include "gui/dialogs/FolderEditDialog.h"
#include "gui/mainwindow/EntryGridView.h"
#include "gui/mainwindow/MainWindow.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

// A key as the keyboard delivers it: down, then up, to whichever widget has the focus.
void key(int qtKey, const QString& text = {}, bool repeat = false, quint32 scanCode = 0) {
    // If no widget has focus, QVERIFY fails and returns, so no event is sent.
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, scanCode, 0, 0, text, repeat);
    QApplication::sendEvent(target, &press);
    // The release goes to whatever has focus after the press, which may differ if the press opened
    // or closed a dialog; with no focus left, no release is sent.
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, scanCode, 0, 0, text, repeat);
    if (QApplication::focusWidget()) QApplication::sendEvent(QApplication::focusWidget(), &release);
}

} // namespace

// The real main window over a slot of ten files, selected on the first file.
class EchoFixture : public CoreFixture {
  public:
    // The browser must have settled before the window is built over it.
    EchoFixture() {
        fillSlot(2, 10);
        writeIni(StartSettings(2, 2).folder(slotPath(2)).text());
        browser.start(environment());
        QVERIFY(settled());
        window = std::make_unique<MainWindow>(browser);
        window->show();
        // The lambda limits QVERIFY's early return to the lambda itself, so forget() still runs if
        // the wait fails.
        [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
        // Lines logged while starting up are not counted by later checks.
        forget();
    }
    // Returns only the lines logged since the last forget().
    QStringList newLines() const { return browser.log().lines().mid(m_seen); }
    void forget() { m_seen = browser.log().lines().size(); }

    std::unique_ptr<MainWindow> window;

  private:
    qsizetype m_seen = 0;
};

class TestKeyEcho : public QObject {
    Q_OBJECT
  private slots:
    // Rows with one line expect the key's name; rows with none expect a key that acts to log
    // nothing. A key Qt cannot name is logged by its scan code.
    void mainWindowNamesKeysWithoutCommand_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<QStringList>("lines");
        const auto none = QStringList();
        QTest::newRow("F13") << int(Qt::Key_F13) << "" << 0u << QStringList{"Key without command : F13"};
        QTest::newRow("a letter") << int(Qt::Key_A) << "a" << 0u << QStringList{"Key without command : A"};
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b" << 0u
                             << QStringList{"Key without command : Esc"};
        QTest::newRow("media play") << int(Qt::Key_MediaPlay) << "" << 0u
                                    << QStringList{"Key without command : Media Play"};
        QTest::newRow("a key Qt has no name for")
            << int(Qt::Key_unknown) << "" << 191u << QStringList{"Key without command : scan code 191"};
        QTest::newRow("Down moves") << int(Qt::Key_Down) << "" << 0u << none;
        QTest::newRow("End moves") << int(Qt::Key_End) << "" << 0u << none;
        QTest::newRow("# jumps") << int(Qt::Key_NumberSign) << "#" << 0u << none;
        QTest::newRow("Insert jumps") << int(Qt::Key_Insert) << "" << 0u << none;
        QTest::newRow("a digit switches") << int(Qt::Key_5) << "5" << 0u << none;
        QTest::newRow("media next steps") << int(Qt::Key_MediaNext) << "" << 0u << none;
        // The opener's line, and no other.
        QTest::newRow("Enter opens") << int(Qt::Key_Return) << "\r" << 0u << QStringList{"e001.mp4 42"};
        // A modifier on its own only ever changes another key.
        QTest::newRow("Shift") << int(Qt::Key_Shift) << "" << 0u << none;
        QTest::newRow("Ctrl") << int(Qt::Key_Control) << "" << 0u << none;
    }
    void mainWindowNamesKeysWithoutCommand() {
        QFETCH(int, qtKey);
        QFETCH(QString, text);
        QFETCH(quint32, scanCode);
        QFETCH(QStringList, lines);
        EchoFixture f;
        // Keys go to the entry list, which holds focus when the window opens.
        QVERIFY(f.window->entryList->hasFocus());
        key(qtKey, text, false, scanCode);
        // Waits for any work the key started, so lines logged late are still counted.
        QVERIFY(f.settled());
        QCOMPARE(f.newLines(), lines);
    }

    // The first press logs one line. The five presses flagged as auto-repeat add none.
    void heldKeyIsNamedOnce() {
        EchoFixture f;
        key(Qt::Key_F14);
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_F14, {}, true);
        QCOMPARE(f.newLines(), QStringList{"Key without command : F14"});
    }

    // Where a held key comes as fresh presses, as from a remote's receiver, only the time between them tells
    // it from a key pressed again; the clock stands still but for the steps given here.
    void freshPressesSoonAfterEachOtherAreOneHeldKey_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("msBefore");
        QTest::addColumn<QStringList>("lines");
        const QString f14 = QStringLiteral("Key without command : F14");
        const QString f15 = QStringLiteral("Key without command : F15");
        // Per the rows below, the hold window is strictly shorter than held ms: a second press at
        // held - 1 ms gives one line, and a press at exactly held gives two.
        const int held = int(KeyEcho::kHeldWithin.count());
        QTest::newRow("presses a step apart")
            << QList<int>{Qt::Key_F15, Qt::Key_F15, Qt::Key_F15, Qt::Key_F15} << QList<int>{0, 100, 100, 100}
            << QStringList{f15};
        // Each press counts from the one before it, not from the first: a long hold stays one line.
        QTest::newRow("held longer than the limit in steps")
            << QList<int>{Qt::Key_F15, Qt::Key_F15, Qt::Key_F15} << QList<int>{0, held - 100, held - 100}
            << QStringList{f15};
        QTest::newRow("just within the limit")
            << QList<int>{Qt::Key_F15, Qt::Key_F15} << QList<int>{0, held - 1} << QStringList{f15};
        QTest::newRow("a pause of the limit")
            << QList<int>{Qt::Key_F15, Qt::Key_F15} << QList<int>{0, held} << QStringList{f15, f15};
        // A different key ends the hold, so the third F15 is named again.
        QTest::newRow("another key between") << QList<int>{Qt::Key_F15, Qt::Key_F14, Qt::Key_F15}
                                             << QList<int>{0, 100, 100} << QStringList{f15, f14, f15};
    }
    void freshPressesSoonAfterEachOtherAreOneHeldKey() {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, msBefore);
        QFETCH(QStringList, lines);
        EchoFixture f;
        // A default time_point only moves by the steps in msBefore, so only the gaps between
        // presses matter.
        std::chrono::steady_clock::time_point now;
        // The clock captures now by reference, so each step in the loop is seen by the next press.
        f.browser.keyEcho().setClock([&now] { return now; });
        for (qsizetype i = 0; i < keys.size(); ++i) {
            now += std::chrono::milliseconds(msBefore.at(i));
            key(keys.at(i));
        }
        QCOMPARE(f.newLines(), lines);
    }

    void keysInTheLogViewAreNamedToo() {
        EchoFixture f;
        // The log view must be shown before it can take focus.
        f.browser.log().toggleVisible();
        f.window->logView()->setFocus();
        // Waits because focus may only arrive after events are processed.
        QTRY_VERIFY(f.window->logView()->hasFocus());
        key(Qt::Key_F13);
        QCOMPARE(f.newLines(), QStringList{"Key without command : F13"});
    }

    void folderEditDialogNamesKeysWithoutCommand() {
        EchoFixture f;
        // Runs while the dialog opened by the 0 key is up.
        ModalScript script([&](QWidget* modal) {
            QVERIFY(qobject_cast<FolderEditDialog*>(modal));
            // Drops anything logged while the dialog opened.
            f.forget();
            key(Qt::Key_F13);
            // Inside the dialog, Media Next is named even though it steps in the main window.
            key(Qt::Key_MediaNext); // the main window's command, none here
            QCOMPARE(f.newLines(),
                     (QStringList{"Key without command : F13", "Key without command : Media Next"}));
            f.forget();
            key(Qt::Key_X, "x"); // typed into the path
            key(Qt::Key_Left);   // moves in the path
            key(Qt::Key_Down);   // the next slot
            key(Qt::Key_Escape);
            QCOMPARE(f.newLines(), QStringList());
        });
        key(Qt::Key_0, "0");
        QVERIFY(f.settled());
        QVERIFY(script.ran());
        // Closing the dialog logs nothing either.
        QCOMPARE(f.newLines(), QStringList());
    }

    void deleteConfirmationNamesKeysWithoutCommand() {
        EchoFixture f;
        ModalScript script([&](QWidget* modal) {
            QVERIFY(qobject_cast<DeleteConfirmationDialog*>(modal));
            f.forget();
            key(Qt::Key_F13);
            // In the dialog, # is named, though it jumps in the main window. The repeated F13 that
            // follows is not named.
            key(Qt::Key_NumberSign, "#");
            key(Qt::Key_F13, {}, true);
            QCOMPARE(f.newLines(), (QStringList{"Key without command : F13", "Key without command : #"}));
            f.forget();
            key(Qt::Key_Right);
            key(Qt::Key_Left);
            // Escape is expected to close the dialog with nothing logged.
            key(Qt::Key_Escape);
            QCOMPARE(f.newLines(), QStringList());
        });
        // Delete opens the confirmation dialog on the selected file.
        key(Qt::Key_Delete);
        QVERIFY(f.settled());
        QVERIFY(script.ran());
        QCOMPARE(f.newLines(), QStringList());
        // The dialog was closed with Escape, so the file stays in the list.
        QVERIFY(f.browser.state().entryNames.contains("e001.mp4"));
    }
};

SELVORA_FULL_HD_TEST_MAIN(TestKeyEcho)

#include "tst_KeyEcho.moc"
