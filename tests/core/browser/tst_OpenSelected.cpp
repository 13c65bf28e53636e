#include "BrowserFixture.h"
#include "OpenerRecorder.h"

#include <QTest>

#include <unistd.h>

// Slot 2 lists a folder with two sub-folders and three files; the desktop's opener is our recorder.
class OpenFixture : public BrowserFixture {
  public:
    explicit OpenFixture(OpenerRecorder::Route route = OpenerRecorder::Route::ThroughXdgOpen) {
        recorder.applyToCurrentProcess(route);
        tree.folder("slot2/Concerts");
        tree.folder("slot2/ Music");
        tree.folder("slot2/Music");
        for (const char* name : {"clip one.mp4", "-dash.mp3", "$(touch pwned) 'q'.jpg"})
            tree.file(QByteArray("slot2/") + name);
        writeIni(StartSettings(2, 9).folder(slotPath(2)).slotFolder(2, slotPath(2)).text());
        browser.start(environment());
        QVERIFY(settled());
        startLog = int(browser.log().lines().size());
    }
    void open(const QByteArray& name) {
        browser.grid().selectRow(int(browser.state().entryNameBytes.indexOf(name)));
        browser.openSelected();
        QVERIFY(settled());
    }
    QStringList reported() const { return browser.log().lines().mid(startLog); }

    OpenerRecorder recorder;
    int startLog = 0;
};

class TestOpenSelected : public QObject {
    Q_OBJECT
  private slots:
    void enteringAFolderRepointsTheSlot_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("a folder") << QByteArray("Concerts");
        QTest::newRow("a folder whose name starts with a blank") << QByteArray(" Music");
    }
    void enteringAFolderRepointsTheSlot() {
        QFETCH(QByteArray, name);
        OpenFixture f;
        f.browser.grid().setTopRow(3);
        f.open(name);
        const QString folder = f.slotPath(2) + u'/' + QString::fromUtf8(name);
        QCOMPARE(f.browser.state().currentFolder, folder);
        QCOMPARE(f.browser.state().slotFolders[2], folder);
        QCOMPARE(f.browser.folderLabelCaption(), folder);
        QCOMPARE(f.browser.currentEntryNo(), 1);
        QCOMPARE(f.browser.state().slotEntryNo[2], 1);
        QCOMPARE(f.browser.grid().row(), 0);
        QCOMPARE(f.browser.grid().topRow(), 0);
        QCOMPARE(f.browser.state().entryNames, QStringList{".."});
        QVERIFY(f.reported().isEmpty());
    }

    void theParentGoesUp() {
        OpenFixture f;
        f.open("Concerts");
        f.open("..");
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(2));
        f.open("..");
        QCOMPARE(f.browser.state().slotFolders[2], f.tree.path());
        QCOMPARE(f.browser.currentEntryNo(), 1);
    }

    void theRootStaysTheRoot() {
        OpenFixture f;
        f.browser.state().slotFolders[2] = "/tmp";
        f.browser.switchSlot(2);
        QVERIFY(f.settled());
        f.open("..");
        QCOMPARE(f.browser.state().currentFolder, "/");
        QVERIFY(!f.browser.state().entryNames.contains(".."));
    }

    // The opener receives the file's exact path, whatever its name holds, and the log gets the name and the
    // result.
    void aFileGoesToTheDesktop_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("blanks") << QByteArray("clip one.mp4");
        QTest::newRow("leading dash") << QByteArray("-dash.mp3");
        QTest::newRow("shell characters") << QByteArray("$(touch pwned) 'q'.jpg");
    }
    void aFileGoesToTheDesktop() {
        QFETCH(QByteArray, name);
        OpenFixture f;
        f.open(name);
        QCOMPARE(f.reported(), QStringList{QString::fromUtf8(name) + " 42"});
        QVERIFY(f.recorder.waitForArguments(1));
        QCOMPARE(f.recorder.arguments(), QByteArrayList{f.tree.pathBytes() + "/slot2/" + name});
        QVERIFY(!QFile::exists(f.slotPath(2) + "/pwned"));
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(2));
    }

    void aFileGoneSinceTheListingIsReported() {
        OpenFixture f;
        QCOMPARE(::unlink((f.tree.pathBytes() + "/slot2/clip one.mp4").constData()), 0);
        f.open("clip one.mp4");
        QCOMPARE(f.reported(), QStringList{"clip one.mp4 2"});
    }

    // A folder name that is not valid UTF-8 cannot be kept as a slot's text; it goes to the desktop by its
    // exact bytes instead of leading the slot to another folder.
    void aFolderWhoseNameIsNotText() {
        OpenFixture f(OpenerRecorder::Route::Direct);
        const QByteArray name("bad\xff");
        f.tree.folder("slot2/" + name);
        f.tree.folder("slot2/bad\xef\xbf\xbd"); // what the name's text would encode to
        f.browser.switchSlot(2);
        QVERIFY(f.settled());
        f.open(name);
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(2));
        QVERIFY(f.recorder.waitForArguments(1));
        QCOMPARE(f.recorder.arguments(), QByteArrayList{f.tree.pathBytes() + "/slot2/" + name});
    }

    void aRowWithoutEntryDoesNothing() {
        OpenFixture f;
        f.browser.grid().selectRow(100);
        f.browser.openSelected();
        QVERIFY(f.settled());
        QVERIFY(f.reported().isEmpty());
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(2));
        QVERIFY(f.browser.state().selectedName.isEmpty());
    }

    // Right after a start that saved another folder than the slot's, the entry comes from the folder that is
    // listed, not from a same-named file in the slot's folder.
    void actsOnTheListedFolder() {
        OpenFixture f;
        f.tree.file("slot3/clip one.mp4");
        f.browser.state().slotFolders[2] = f.slotPath(3);
        f.open("clip one.mp4");
        QVERIFY(f.recorder.waitForArguments(1));
        QCOMPARE(f.recorder.arguments(), QByteArrayList{f.tree.pathBytes() + "/slot2/clip one.mp4"});
    }
};

QTEST_GUILESS_MAIN(TestOpenSelected)
#include "tst_OpenSelected.moc"
