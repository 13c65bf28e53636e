#include "CoreFixture.h"
#include "FullHdScreen.h"
#include "ScriptedModal.h"
#include "VirtualPad.h"
#include "gui/dialogs/DeleteConfirmationDialog.h"
#include "gui/dialogs/FolderEditDialog.h"
#include "gui/mainwindow/ActiveWindowWatch.h"
#include "gui/mainwindow/MainWindow.h"
#include "platform/devices/SdlGameControllers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <SDL.h>

#include <functional>
#include <memory>

// The real main window and its real dialogs on the offscreen platform, the program's game-controller code
// over SDL, and a virtual pad of SDL's making: slot 2 lists "..", the folder "sub" and 40 files.
class PadFixture : public CoreFixture {
  public:
    explicit PadFixture(bool plugged = true) {
        tree.folder("slot2/sub");
        tree.file("slot2/sub/inner.mp4");
        fillSlot(2, 40);
        writeIni(StartSettings(2, 1).folder(slotPath(2)).text());
        browser.start(environment());
        QVERIFY(settled());
        window = std::make_unique<MainWindow>(browser);
        window->show();
        [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
        controllers =
            std::make_unique<SdlGameControllers>([this](const QString& line) { browser.log().append(line); });
        // Wired as the program wires them.
        InputRouter& input = browser.input();
        activeWindow = std::make_unique<ActiveWindowWatch>(*window);
        input.setSelvoraWindowActive(activeWindow->isSelvoraWindowActive());
        QObject::connect(activeWindow.get(), &ActiveWindowWatch::selvoraWindowActiveChanged, &input,
                         &InputRouter::setSelvoraWindowActive);
        QObject::connect(controllers.get(), &SdlGameControllers::buttonChanged, &input,
                         &InputRouter::padButtonChanged);
        QObject::connect(activeWindow.get(), &ActiveWindowWatch::selvoraWindowActiveChanged,
                         controllers.get(), &SdlGameControllers::setListening);
        changes = std::make_unique<QSignalSpy>(controllers.get(), &SdlGameControllers::buttonChanged);
        if (plugged) plug();
    }

    void plug() {
        pad = std::make_unique<VirtualPad>();
        [&] { QTRY_COMPARE(controllers->attachedCount(), 1); }();
    }

    // Each change is waited for until the program has seen it: SDL reports a state, not a change, so a
    // press and release between two polls would go unseen.
    void hold(int button) {
        change([&] { pad->setButton(button, true); });
    }
    void release(int button) {
        change([&] { pad->setButton(button, false); });
    }
    void press(int button) {
        hold(button);
        release(button);
    }
    void pressTogether(const QList<int>& buttons) {
        for (const bool down : {true, false})
            change(
                [&] {
                    for (int button : buttons)
                        pad->setButton(button, down);
                },
                buttons.size());
    }
    void tilt(int axis, int value) {
        change([&] { pad->setAxis(axis, value); });
    }

    // Lets the presses already seen reach the windows.
    static void deliver() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A window manager activates the main window again once its dialog has gone; the offscreen platform
    // leaves no window active.
    void activateMainWindow() {
        window->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(window.get())); }();
    }

    int row() const { return browser.grid().row(); }
    const QString& lastLogLine() const { return browser.log().lines().constLast(); }
    bool logShown() const { return window->logView() && window->logView()->isVisible(); }

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<SdlGameControllers> controllers;
    std::unique_ptr<ActiveWindowWatch> activeWindow;
    std::unique_ptr<QSignalSpy> changes;
    std::unique_ptr<VirtualPad> pad;

  private:
    void change(const std::function<void()>& set, qsizetype count = 1) {
        const qsizetype before = changes->size();
        set();
        QTRY_VERIFY(changes->size() >= before + count);
    }
};

class TestGameControllers : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { VirtualPad::useVirtualPadsOnly(); }

    void padDrivesTheMainWindow() {
        PadFixture f;
        QCOMPARE(f.row(), 0);
        f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QTRY_COMPARE(f.row(), 1);
        f.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
        QTRY_COMPARE(f.row(), 0);
        f.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); // ten entries on, as Right does
        QTRY_COMPARE(f.row(), 10);
        f.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        QTRY_COMPARE(f.row(), 0);

        // The left stick is a second D-pad.
        f.tilt(SDL_CONTROLLER_AXIS_LEFTY, 32767);
        f.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
        QTRY_COMPARE(f.row(), 1);
        f.tilt(SDL_CONTROLLER_AXIS_LEFTX, 32767);
        f.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0);
        QTRY_COMPARE(f.row(), 11);
        f.tilt(SDL_CONTROLLER_AXIS_LEFTX, -32768);
        f.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0);
        QTRY_COMPARE(f.row(), 1);
        f.tilt(SDL_CONTROLLER_AXIS_LEFTY, -32768);
        f.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
        QTRY_COMPARE(f.row(), 0);

        // X is "#": the last entry and back.
        f.press(SDL_CONTROLLER_BUTTON_X);
        QTRY_COMPARE(f.row(), 41);
        f.press(SDL_CONTROLLER_BUTTON_X);
        QTRY_COMPARE(f.row(), 0);

        // RB and LB step the slot as the media keys do.
        f.press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        QTRY_COMPARE(f.browser.state().currentSlot, 3);
        f.press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        QTRY_COMPARE(f.browser.state().currentSlot, 2);

        // Start is the log button.
        QVERIFY(!f.logShown());
        f.press(SDL_CONTROLLER_BUTTON_START);
        QTRY_VERIFY(f.logShown());
        f.press(SDL_CONTROLLER_BUTTON_START);
        QTRY_VERIFY(!f.logShown());

        // A opens: into the folder "sub"; B goes back up as Enter on ".." does.
        f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QTRY_COMPARE(f.row(), 1);
        f.press(SDL_CONTROLLER_BUTTON_A);
        QTRY_COMPARE(f.browser.state().currentFolder, f.slotPath(2) + "/sub");
        QCOMPARE(f.browser.state().slotFolders.at(2), f.slotPath(2) + "/sub");
        f.press(SDL_CONTROLLER_BUTTON_B);
        QTRY_COMPARE(f.browser.state().currentFolder, f.slotPath(2));
        QCOMPARE(f.browser.state().slotFolders.at(2), f.slotPath(2));
        QCOMPARE(f.row(), 0);
        // A on a file hands it to its application.
        f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QTRY_COMPARE(f.row(), 2);
        f.press(SDL_CONTROLLER_BUTTON_A);
        QTRY_COMPARE(f.system.opener->opened(), QByteArrayList{f.tree.filePath("slot2/e001.mp4").toUtf8()});

        // A button without a command in the main window is named in the log, once.
        f.press(SDL_CONTROLLER_BUTTON_GUIDE);
        QTRY_COMPARE(f.lastLogLine(), "Pad button without command : Guide");
        const qsizetype lines = f.browser.log().lines().size();
        f.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
        QTRY_COMPARE(f.row(), 1);
        QCOMPARE(f.browser.log().lines().size(), lines);
    }

    void bAtTheRootGoesNowhere() {
        PadFixture f;
        f.browser.takeDroppedItem(QStringLiteral("/"));
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().currentFolder, "/");
        f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QTRY_COMPARE(f.row(), 1);
        f.press(SDL_CONTROLLER_BUTTON_B);
        f.press(
            SDL_CONTROLLER_BUTTON_DPAD_DOWN); // the presses arrive in order: B has been handled after this
        QTRY_COMPARE(f.row(), 2);
        QCOMPARE(f.browser.state().currentFolder, "/");
    }

    void padDrivesTheDeleteConfirmation() {
        PadFixture f;
        f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QTRY_COMPARE(f.row(), 2);

        // Y asks; the arrows walk the buttons; B goes back and nothing is deleted.
        ModalScript goBack([&](QWidget* modal) {
            auto& dialog = *qobject_cast<DeleteConfirmationDialog*>(modal);
            QCOMPARE(dialog.filePanel->text(), "e001.mp4");
            QCOMPARE(dialog.question()->focus(), DeleteConfirmation::Button::OK);
            f.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
            QTRY_COMPARE(dialog.question()->focus(), DeleteConfirmation::Button::Cancel);
            f.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
            QTRY_COMPARE(dialog.question()->focus(), DeleteConfirmation::Button::OK);
            // Buttons without a command in the dialog are named, and do nothing else.
            f.press(SDL_CONTROLLER_BUTTON_START);
            QTRY_COMPARE(f.lastLogLine(), "Pad button without command : Start");
            f.press(SDL_CONTROLLER_BUTTON_X);
            QTRY_COMPARE(f.lastLogLine(), "Pad button without command : X");
            f.press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
            QTRY_COMPARE(f.lastLogLine(), "Pad button without command : RB");
            QVERIFY(dialog.isVisible());
            f.press(SDL_CONTROLLER_BUTTON_B);
            QTRY_VERIFY(!dialog.isVisible());
        });
        f.press(SDL_CONTROLLER_BUTTON_Y);
        QTRY_VERIFY(goBack.ran());
        QVERIFY(f.browser.state().entryNames.contains("e001.mp4"));
        QCOMPARE(f.browser.state().currentSlot, 2);
        QVERIFY(!f.logShown());
        f.activateMainWindow();

        // Y again and A on "消す" deletes.
        ModalScript confirm([&](QWidget* modal) {
            QVERIFY(qobject_cast<DeleteConfirmationDialog*>(modal));
            f.press(SDL_CONTROLLER_BUTTON_A);
        });
        f.press(SDL_CONTROLLER_BUTTON_Y);
        QTRY_VERIFY(confirm.ran());
        QTRY_VERIFY(!f.browser.state().entryNames.contains("e001.mp4"));
        QCOMPARE(f.row(), 2);
    }

    void padDrivesTheFolderEditDialog() {
        PadFixture f;
        // Back is "0": the dialog opens on the current slot; the D-pad chooses a row, A accepts.
        ModalScript accept([&](QWidget* modal) {
            auto& dialog = *qobject_cast<FolderEditDialog*>(modal);
            QCOMPARE(dialog.valueEditor()->text(), f.slotPath(2));
            f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            QTRY_COMPARE(dialog.valueEditor()->text(), f.slotPath(4));
            f.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
            QTRY_COMPARE(dialog.valueEditor()->text(), f.slotPath(3));
            f.press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
            QTRY_COMPARE(f.lastLogLine(), "Pad button without command : LB");
            f.press(SDL_CONTROLLER_BUTTON_A);
            QTRY_VERIFY(!dialog.isVisible());
        });
        f.press(SDL_CONTROLLER_BUTTON_BACK);
        QTRY_VERIFY(accept.ran());
        QCOMPARE(f.browser.state().currentSlot, 3);
        f.activateMainWindow();

        // B is Esc in the dialog: nothing changes, and it is not "up" in the main window behind it.
        ModalScript cancel([&](QWidget* modal) {
            auto& dialog = *qobject_cast<FolderEditDialog*>(modal);
            f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
            QTRY_COMPARE(dialog.valueEditor()->text(), f.slotPath(4));
            f.press(SDL_CONTROLLER_BUTTON_B);
            QTRY_VERIFY(!dialog.isVisible());
        });
        f.press(SDL_CONTROLLER_BUTTON_BACK);
        QTRY_VERIFY(cancel.ran());
        QCOMPARE(f.browser.state().currentSlot, 3);
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(3));
    }

    // A direction held on the real pad keeps stepping until it is let go; the repeat's timing is the core's
    // and is checked there on a clock of the test's.
    void heldDirectionRepeats() {
        PadFixture f;
        f.hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QTRY_COMPARE(f.row(), 1);
        QTRY_VERIFY(f.row() >= 3);
        f.release(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        PadFixture::deliver();
        const int rowAtRelease = f.row();
        // Several repeats' time: none of them comes once the pad has reported the release.
        QTest::qWait(4 * PadRepeat::kRepeatMs);
        QCOMPARE(f.row(), rowAtRelease);
    }

    void controllerPluggedInAndOutWhileRunning() {
        PadFixture f(false);
        QVERIFY(f.controllers->isAvailable());
        QVERIFY(f.browser.log().lines().contains("Game controller : none"));
        QCOMPARE(f.controllers->pollInterval(), SdlGameControllers::kIdlePollMs);

        f.plug();
        QTRY_VERIFY(f.lastLogLine().startsWith("Game controller : "));
        QCOMPARE(f.controllers->pollInterval(), SdlGameControllers::kAttachedPollMs);
        f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QTRY_COMPARE(f.row(), 1);

        // Pulled out while a direction is held: the repeat stops with it.
        f.hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QTRY_COMPARE(f.row(), 2);
        f.pad->unplug();
        QTRY_COMPARE(f.controllers->attachedCount(), 0);
        QVERIFY(f.lastLogLine().startsWith("Game controller removed : "));
        QCOMPARE(f.controllers->pollInterval(), SdlGameControllers::kIdlePollMs);
        PadFixture::deliver();
        const int rowAtUnplug = f.row();
        QTest::qWait(700);
        QCOMPARE(f.row(), rowAtUnplug);

        // And plugged in again.
        f.plug();
        f.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
        QTRY_COMPARE(f.row(), rowAtUnplug - 1);
    }

    void controllerPluggedInBeforeTheStart() {
        VirtualPad::useVirtualPadsOnly();
        // SDL runs already, so the pad is there before the program's controllers start.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        {
            VirtualPad early;
            PadFixture f(false);
            QCOMPARE(f.controllers->attachedCount(), 1);
            QVERIFY(!f.browser.log().lines().contains("Game controller : none"));
            early.setButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
            QTRY_COMPARE(f.row(), 1);
            early.setButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void nothingWhileAnotherWindowIsActive() {
        PadFixture f;
        QWidget other; // stands for another program's window
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // Buttons that do not count are looked for only now and then.
        QTRY_COMPARE(f.controllers->pollInterval(), SdlGameControllers::kIdlePollMs);
        const QStringList log = f.browser.log().lines();
        // Pressed together: the controllers look only once a second now, and each look sees all of them.
        f.pressTogether({SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_X,
                         SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE,
                         SDL_CONTROLLER_BUTTON_RIGHTSHOULDER});
        PadFixture::deliver();
        QTest::qWait(50);
        QCOMPARE(f.row(), 0);
        QCOMPARE(f.browser.state().currentSlot, 2);
        QCOMPARE(f.browser.log().lines(), log);
        QVERIFY(!QApplication::activeModalWidget());

        // Held down while the other window is active and still held as ours becomes active: it is no press
        // for us, and does not start repeating either.
        f.pad->setButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        f.activateMainWindow();
        QTRY_COMPARE(f.controllers->pollInterval(), SdlGameControllers::kAttachedPollMs);
        QTest::qWait(PadRepeat::kFirstRepeatMs + 200);
        f.release(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        PadFixture::deliver();
        QCOMPARE(f.row(), 0);

        f.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        QTRY_COMPARE(f.row(), 1);
    }
};

SELVORA_FULL_HD_TEST_MAIN(TestGameControllers)

#include "tst_GameControllers.moc"
