/*
 * Checks deleteSelected on real files in slot 2. A confirmed delete removes the file and shrinks
 * the list while the row stays put. Going back changes nothing. Folders, the parent, links to
 * folders and read-only files are never offered for deletion. A file that changed while the
 * question was shown is left alone and logged. In trash mode the file lands in the desktop trash
 * with its record. DeleteFixture lists the slot and keeps a log mark, and TrashHome points the
 * desktop trash into a temporary home for the tests that need it.
 */
#include "BrowserFixture.h"
#include "ScopedEnvironment.h"

#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

// Slot 2 holds ten files e001.mp4 … e010.mp4 after "..", so entry n + 1 is e00n.mp4. deleteMode: the
// value of delete_mode in the settings file; empty writes no such key.
class DeleteFixture : public BrowserFixture {
  public:
    // Unlike an empty array in the after_open tests, any empty array here, null or not, writes no
    // key.
    explicit DeleteFixture(const QByteArray& deleteMode = {}) {
        fillSlot(2, 10);
        StartSettings settings = StartSettings(2).folder(slotPath(2)).slotFolder(2, slotPath(2));
        if (!deleteMode.isEmpty()) settings.setting("delete_mode", deleteMode);
        writeIni(settings.text());
        browser.start(environment());
        QVERIFY(settled());
    }
    // lstat looks at the entry itself, so a link counts as present even if its target is gone, and
    // a removed link does not count as its target.
    bool exists(const QByteArray& name) const {
        struct stat info {};
        return ::lstat((tree.pathBytes() + "/slot2/" + name).constData(), &info) == 0;
    }
    // Entry numbers count from 1, with entry 1 being "..", so entry n sits at grid row n - 1.
    void selectEntry(int entry) { browser.grid().selectRow(entry - 1); }
    QStringList reported() const { return browser.log().lines().mid(startLog); }
    // Member initialisers run before the constructor body starts the browser, so this mark still
    // includes the start's lines; tests that compare the log set it again after construction.
    int startLog = int(browser.log().lines().size());
};

// A home of its own for the desktop's trash: HOME and XDG_DATA_HOME in a temporary folder, on the same file
// system as the tree, so that files go to the home trash. With a blocked data folder no trash can be made.
class TrashHome {
  public:
    enum class Kind { Usable, Blocked };
    explicit TrashHome(Kind kind = Kind::Usable) {
        const QString home = m_dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        QString data = home + QStringLiteral("/.local/share");
        // A data folder beneath a plain file can never be created, so no trash can exist under it.
        if (kind == Kind::Blocked) {
            QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
            blocker.open(QIODevice::WriteOnly);
            data = blocker.fileName() + QStringLiteral("/share");
        }
        m_environment.set("HOME", QFile::encodeName(home));
        m_environment.set("XDG_DATA_HOME", QFile::encodeName(data));
        // Tests check this path afterwards to see whether a trash folder was created at all.
        m_trash = data + QStringLiteral("/Trash");
    }
    QString trash() const { return m_trash; }

  private:
    QTemporaryDir m_dir;
    QString m_trash;
    ScopedEnvironment m_environment;
};

class TestDeleteSelected : public QObject {
    Q_OBJECT
  private slots:
    void confirmedDeletesAndKeepsTheRow_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("nowShown");
        // Entry 5 is e004.mp4. Once it is gone, the same row 4 shows the next file, e005.mp4.
        QTest::newRow("entry 5 of 11") << 5 << "e005.mp4";
        // Entry 11 is e010.mp4. Once it is gone, row 10 lies past the ten remaining entries, so
        // the cell shows a blank and the indicator shows no entry.
        QTest::newRow("the last entry") << 11 << " ";
    }
    void confirmedDeletesAndKeepsTheRow() {
        QFETCH(int, entry);
        QFETCH(QString, nowShown);
        DeleteFixture f;
        f.startLog = int(f.browser.log().lines().size());
        f.selectEntry(entry);
        // Read before the delete, because the list changes afterwards.
        const QString name = f.browser.state().entryNames.at(entry - 1);
        f.dialogs.deleteAnswers = {true};
        f.browser.deleteSelected();
        QVERIFY(f.settled());
        // The question shows the folder and then the entry's name.
        QCOMPARE(f.dialogs.shownDeletes, (QStringList{f.slotPath(2), name}));
        QVERIFY(!f.exists(name.toUtf8()));
        QCOMPARE(f.browser.state().entryCount, 10);
        QCOMPARE(f.browser.grid().row(), entry - 1);
        QCOMPARE(f.browser.grid().cell(1, entry - 1), nowShown);
        QCOMPARE(f.browser.state().indicatorKind,
                 nowShown == " " ? IndicatorKind::NoEntry : IndicatorKind::File);
        QVERIFY(f.reported().isEmpty());
    }

    void goingBackChangesNothing() {
        DeleteFixture f;
        f.selectEntry(4);
        f.dialogs.deleteAnswers = {false};
        f.browser.deleteSelected();
        QVERIFY(f.settled());
        // Two strings are one question, folder and name, shown once.
        QCOMPARE(f.dialogs.shownDeletes.size(), 2);
        QVERIFY(f.exists("e003.mp4"));
        QCOMPARE(f.browser.state().entryCount, 11);
    }

    // Entries that are never offered for deletion: no dialog, nothing removed.
    void protectedEntries_data() {
        QTest::addColumn<QByteArray>("deleteMode");
        QTest::addColumn<QByteArray>("name");
        // Each case runs both with no delete_mode key and in trash mode.
        for (const QByteArray mode : {"", "trash"}) {
            const QByteArray suffix = mode.isEmpty() ? QByteArray() : ", " + mode;
            QTest::newRow("the parent" + suffix) << mode << QByteArray("..");
            QTest::newRow("a folder" + suffix) << mode << QByteArray("Concerts");
            // A matching extension alone does not make a folder deletable.
            QTest::newRow("a folder named like a file" + suffix) << mode << QByteArray("Vol.mp4");
            QTest::newRow("a link to a folder" + suffix) << mode << QByteArray("folder-link.mp4");
            QTest::newRow("read-only" + suffix) << mode << QByteArray("locked.mp4");
        }
    }
    void protectedEntries() {
        QFETCH(QByteArray, deleteMode);
        QFETCH(QByteArray, name);
        // Gives trash mode a place to go, so the last check can see that no trash folder was even
        // created.
        const TrashHome home;
        DeleteFixture f(deleteMode);
        f.tree.folder("slot2/Concerts");
        f.tree.folder("slot2/Vol.mp4");
        f.tree.symlink("slot2/folder-link.mp4", "Concerts");
        f.tree.file("slot2/locked.mp4", "x", 0444);
        // Lists the slot again so that the entries made above appear.
        f.browser.switchSlot(2);
        QVERIFY(f.settled());
        const int index = int(f.browser.state().entryNameBytes.indexOf(name));
        QVERIFY(index >= 0);
        f.browser.grid().selectRow(index);
        f.dialogs.deleteAnswers = {true};
        f.browser.deleteSelected();
        QVERIFY(f.settled());
        QVERIFY(f.dialogs.shownDeletes.isEmpty());
        // For ".." the check looks at the slot folder itself, which must still exist.
        QVERIFY(f.exists(name == ".." ? "." : name));
        QVERIFY(!QFileInfo::exists(home.trash()));
    }

    // The rule the question is asked by, also for names the list never shows: the entry the list holds may
    // have become any of these by the time Delete is pressed.
    void onlyDeletableEntriesAreAskedAbout_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("asked");
        QTest::newRow("listed file") << QByteArray("e001.mp4") << true;
        QTest::newRow("upper-case extension") << QByteArray("CLIP.MP4") << true;
        QTest::newRow("extension inside a longer item") << QByteArray("a.mp") << true;
        QTest::newRow("link to a file") << QByteArray("file-link.mp4") << true;
        QTest::newRow("extension not listed") << QByteArray("notes.txt") << false;
        QTest::newRow("no extension") << QByteArray("README") << false;
        QTest::newRow("missing") << QByteArray("gone.mp4") << false;
        QTest::newRow("hidden") << QByteArray(".secret.mp4") << false;
        QTest::newRow("read-only") << QByteArray("locked.mp4") << false;
        QTest::newRow("write bit for others only") << QByteArray("others.mp4") << false;
        QTest::newRow("fifo") << QByteArray("pipe.mp4") << false;
        QTest::newRow("broken link") << QByteArray("broken.mp4") << false;
        QTest::newRow("folder") << QByteArray("Vol.mp4") << false;
        QTest::newRow("parent") << QByteArray("..") << false;
        QTest::newRow("self") << QByteArray(".") << false;
    }
    // Works on the file system entry as it is when Delete is pressed, not on what the list held
    // when it was shown.
    void onlyDeletableEntriesAreAskedAbout() {
        QFETCH(QByteArray, name);
        QFETCH(bool, asked);
        DeleteFixture f;
        // These are made after the listing, and the list is not read again; only row 2 is
        // rewritten below.
        for (const char* file : {"CLIP.MP4", "a.mp", "notes.txt", "README", ".secret.mp4"})
            f.tree.file(QByteArray("slot2/") + file);
        f.tree.file("slot2/locked.mp4", "x", 0444);
        f.tree.file("slot2/others.mp4", "x", 0466);
        f.tree.symlink("slot2/file-link.mp4", "e001.mp4");
        f.tree.fifo("slot2/pipe.mp4");
        f.tree.symlink("slot2/broken.mp4", "nowhere");
        f.tree.folder("slot2/Vol.mp4");
        MainState& state = f.browser.state();
        // Both forms of the row's name are replaced, so Delete sees the list holding this name at
        // entry 3.
        state.entryNames[2] = QFile::decodeName(name);
        state.entryNameBytes[2] = name;
        f.selectEntry(3);
        // No, so nothing is removed and only whether the question appeared is compared.
        f.dialogs.deleteAnswers = {false};
        f.browser.deleteSelected();
        QVERIFY(f.settled());
        const QStringList question = {f.slotPath(2), QFile::decodeName(name)};
        QCOMPARE(f.dialogs.shownDeletes, asked ? question : QStringList());
    }

    // A dialog runs a modal loop of its own: it opens from the event loop once the key's handling and the
    // answer it waited for have returned, never inside them.
    void dialogsOpenFromTheEventLoop_data() {
        QTest::addColumn<QChar>("key");
        QTest::newRow("the delete question") << QChar(u'(');
        QTest::newRow("Folder Edit") << QChar(u'0');
    }
    void dialogsOpenFromTheEventLoop() {
        QFETCH(QChar, key);
        DeleteFixture f;
        f.selectEntry(4);
        int shown = 0;
        bool insideAnAnswer = false;
        // Counts each dialog and records whether it opened while a background call's answer was
        // running.
        const auto showing = [&] {
            ++shown;
            insideAnAnswer = f.browser.backgroundCalls().isAnswering();
        };
        f.dialogs.meanwhile = showing;
        // The Folder Edit dialog's hook counts the same way as the delete question's.
        f.dialogs.editFolders = [&](FolderEditState&) { showing(); };
        QVERIFY(f.browser.take(Input::ofCharacter(key)));
        // Right after the key is handled, no dialog has opened yet.
        QCOMPARE(shown, 0);
        QVERIFY(f.settled());
        // The dialog opens exactly once, from the event loop.
        QCOMPARE(shown, 1);
        QVERIFY(!insideAnAnswer);
    }

    void aLinkIsRemovedNotItsTarget() {
        DeleteFixture f;
        // Entry e007.mp4 is the link's target and must survive the delete.
        f.tree.symlink("slot2/a-link.mp4", "e007.mp4");
        f.browser.switchSlot(2);
        QVERIFY(f.settled());
        f.browser.grid().selectRow(int(f.browser.state().entryNameBytes.indexOf("a-link.mp4")));
        f.dialogs.deleteAnswers = {true};
        f.browser.deleteSelected();
        QVERIFY(f.settled());
        QVERIFY(!f.exists("a-link.mp4"));
        QVERIFY(f.exists("e007.mp4"));
    }

    // Whatever happens to the file while the question is shown, only the file that was asked about goes.
    void fileChangedWhileAsking_data() {
        QTest::addColumn<QByteArray>("deleteMode");
        QTest::addColumn<QString>("change");
        for (const QByteArray mode : {"", "trash"}) {
            const QByteArray suffix = mode.isEmpty() ? QByteArray() : ", " + mode;
            QTest::newRow("removed" + suffix) << mode << "removed";
            QTest::newRow("replaced by another file" + suffix) << mode << "replaced";
            QTest::newRow("replaced by a folder" + suffix) << mode << "folder";
        }
    }
    void fileChangedWhileAsking() {
        QFETCH(QByteArray, deleteMode);
        QFETCH(QString, change);
        const TrashHome home;
        DeleteFixture f(deleteMode);
        f.startLog = int(f.browser.log().lines().size());
        // Entry 6 is e005.mp4.
        f.selectEntry(6);
        const QByteArray path = f.tree.pathBytes() + "/slot2/e005.mp4";
        f.dialogs.deleteAnswers = {true};
        // Runs while the question is shown. It removes the asked-about file and, in two of the
        // cases, puts a new file or a folder under the same name.
        f.dialogs.meanwhile = [&] {
            QCOMPARE(::unlink(path.constData()), 0);
            if (change == "replaced")
                f.tree.file("slot2/e005.mp4", "new content");
            else if (change == "folder")
                f.tree.folder("slot2/e005.mp4");
        };
        f.browser.deleteSelected();
        QVERIFY(f.settled());
        // Each case logs one failure, including those where something new now has the name.
        QCOMPARE(f.reported(), QStringList{"Delet fail. : " + f.slotPath(2) + "/e005.mp4"});
        QCOMPARE(f.exists("e005.mp4"), change != "removed");
        // Only a removed file drops out of the list; anything new under the name is still listed.
        QCOMPARE(f.browser.state().entryCount, change == "removed" ? 10 : 11);
        // Neither the old file nor its replacement reaches the trash.
        QVERIFY(!QFileInfo::exists(home.trash() + "/files/e005.mp4"));
    }

    // The confirmed file goes to the desktop's trash with the record a file manager restores it from.
    void theTrashKeepsTheFile() {
        const TrashHome home;
        DeleteFixture f("trash");
        f.startLog = int(f.browser.log().lines().size());
        // Gives the file a known content, so the trashed copy can be matched against it.
        f.tree.file("slot2/e004.mp4", "the episode");
        // Entry 5 is e004.mp4.
        f.selectEntry(5);
        f.dialogs.deleteAnswers = {true};
        f.browser.deleteSelected();
        QVERIFY(f.settled());
        QCOMPARE(f.dialogs.shownDeletes, (QStringList{f.slotPath(2), "e004.mp4"}));
        QVERIFY(!f.exists("e004.mp4"));
        QCOMPARE(f.browser.state().entryCount, 10);
        QCOMPARE(f.browser.grid().cell(1, 4), "e005.mp4");
        QFile trashed(home.trash() + "/files/e004.mp4");
        QVERIFY(trashed.open(QIODevice::ReadOnly));
        QCOMPARE(trashed.readAll(), "the episode");
        QFile info(home.trash() + "/info/e004.mp4.trashinfo");
        QVERIFY(info.open(QIODevice::ReadOnly));
        const QByteArray record = info.readAll();
        // The record follows the freedesktop.org trash layout: a "[Trash Info]" header and a Path
        // line that holds the original path percent-encoded, with slashes kept as they are.
        QVERIFY2(record.startsWith("[Trash Info]\n"), record.constData());
        QVERIFY2(
            record.contains("\nPath=" + QUrl::toPercentEncoding(f.slotPath(2) + "/e004.mp4", "/") + '\n'),
            record.constData());
        QVERIFY(f.reported().isEmpty());
    }

    // Where the trash cannot take the file, it stays where it was and the log says so.
    // Nor does it land anywhere else: Qt's own fallback is the current working folder.
    void aFailingTrashKeepsTheFile() {
        const TrashHome home(TrashHome::Kind::Blocked);
        DeleteFixture f("trash");
        f.startLog = int(f.browser.log().lines().size());
        f.selectEntry(3);
        f.dialogs.deleteAnswers = {true};
        // An empty working folder for the delete to run in, so any fallback write into it would
        // show up below.
        QTemporaryDir workingFolder;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workingFolder.path()));
        f.browser.deleteSelected();
        QVERIFY(f.settled());
        // Restored before the checks, so the folder can be looked at from the outside.
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(QDir(workingFolder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(f.exists("e002.mp4"));
        QCOMPARE(f.reported(), QStringList{"Delet fail. : " + f.slotPath(2) + "/e002.mp4"});
        QCOMPARE(f.browser.state().entryCount, 11);
    }

    void actsOnTheListedFolder() {
        DeleteFixture f;
        // The slot names another folder than the one listed, which also holds a file of the same name.
        f.fillSlot(3, 10);
        // The slot now names slot 3 while the list still shows slot 2; the delete must use the
        // listed folder.
        f.browser.state().slotFolders[2] = f.slotPath(3);
        // Entry 2 is e001.mp4, a name that exists in both folders.
        f.selectEntry(2);
        f.dialogs.deleteAnswers = {true};
        f.browser.deleteSelected();
        QVERIFY(f.settled());
        QCOMPARE(f.dialogs.shownDeletes.first(), f.slotPath(2));
        QVERIFY(!f.exists("e001.mp4"));
        QVERIFY(QFile::exists(f.slotPath(3) + "/e001.mp4"));
    }
};

QTEST_GUILESS_MAIN(TestDeleteSelected)
#include "tst_DeleteSelected.moc"
