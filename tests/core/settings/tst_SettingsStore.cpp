/*
 * Exercises SettingsStore's load and save against real files on disk, through PosixSettingsFile,
 * each test inside its own TempTree so no row sees another's files. startState builds the state
 * start-up hands over and busyState a state worth saving; loadSettings and saveSettings build a
 * fresh file object and store per call, so nothing carries between a load and a save except the
 * file itself. Load tests check clamping of numbers, text parsing, the 5200-byte limit, unreadable
 * paths and the lines added to the report list. Save tests check the exact bytes written, that
 * foreign lines survive, that refusals leave the tree as it was, and that saved values load back
 * unchanged.
 */
#include "TempTree.h"
#include "core/settings/IniFile.h"
#include "core/settings/SettingsStore.h"
#include "platform/files/PosixSettingsFile.h"

#include <QTest>

#include <sys/stat.h>

namespace {

// Settings together with the file they are read from and written to.
struct StoredSettings : Settings {
    // Path that both loadSettings and saveSettings hand to the store, so a test only has to build
    // one value.
    QString iniPath;
};

// The state as start-up hands it over: default slots in place, nothing read yet.
StoredSettings startState(const QString& iniPath) {
    StoredSettings state;
    state.iniPath = iniPath;
    // Slot 0 is an empty placeholder so that slots are indexed from 1 to kSlotCount; loadText
    // checks the list keeps kSlotCount + 1 entries after a load.
    state.slotFolders.append(QString());
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot)
        state.slotFolders.append(QStringLiteral("/slot%1").arg(slot));
    // currentFolder names slot 2, so tests that expect "/slot2" after a load can show that no
    // cur_folder value was taken from the file.
    state.currentFolder = QStringLiteral("/slot2");
    return state;
}

// A state worth saving: every saved field differs from the start state.
StoredSettings busyState(const QString& iniPath) {
    StoredSettings state = startState(iniPath);
    state.currentEntryNo = 12;
    state.currentSlot = 3;
    state.currentFolder = QStringLiteral("/slot3");
    state.viewFileExt = QStringLiteral(".mkv,.png");
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot) {
        // Indexing rather than appending relies on startState having already filled every slot.
        state.slotFolders[slot] = QStringLiteral("/data/%1").arg(slot);
        // Entry numbers are twice the slot number, e.g. slot 3 gets 6, which is the folder3_no=6
        // line saveFromNoFile expects.
        state.slotEntryNo[slot] = slot * 2;
    }
    return state;
}

// Every line, including the last, ends in CRLF, so a trailing empty entry yields a blank final
// line: {"a", ""} gives "a\r\n\r\n".
QByteArray crlfLines(const QByteArrayList& lines) {
    return lines.join("\r\n") + "\r\n";
}

// Returns exactly `size` bytes: content, then a ';' comment line of 'x' padding, then a [Setting]
// section with folder1=/padded. For "[Log]\ncur_folder_no=7\n" (22 bytes) and size 5200 the
// padding is 5200 - 23 - 27 = 5150 x's, since the tail is 27 bytes.
QByteArray paddedTo(QByteArray content, qsizetype size) {
    const QByteArray tail("\n[Setting]\nfolder1=/padded\n");
    // content ends in a newline, so ';' opens a line of its own that the parser should treat as a
    // comment.
    content += ';';
    content += QByteArray(size - content.size() - tail.size(), 'x');
    content += tail;
    return content;
}

// Maps a field name from a data row to the Settings member to compare, so one data column can
// point at any numeric field.
int field(const Settings& state, const QString& name) {
    if (name == "startPosX") return state.startPosX;
    if (name == "startPosY") return state.startPosY;
    if (name == "currentEntryNo") return state.currentEntryNo;
    if (name == "currentSlot") return state.currentSlot;
    // Takes the text after the first underscore as the slot: for "FolderTopRow_3", indexOf('_') is
    // 12 and size 14, so right(1) gives "3". For the four plain names this line runs but its
    // result is unused.
    const int slot = name.right(name.size() - name.indexOf(u'_') - 1).toInt();
    if (name.startsWith("FolderFileNo_")) return state.slotEntryNo[slot];
    if (name.startsWith("FolderTopRow_")) return state.slotTopRow[slot];
    // An unknown name aborts the whole test run rather than failing one row, so a misspelt field
    // in the data cannot pass unnoticed.
    qFatal("unknown field %s", qPrintable(name));
}

// The store over the settings file on disk.
bool loadSettings(StoredSettings& state, QStringList& reported) {
    // A new file object per call: the only thing a later save shares with this load is what is on
    // disk.
    PosixSettingsFile file;
    return SettingsStore(file).load(state.iniPath, state, reported);
}

// The store's save result is not returned; tests judge it only through `reported` and the file
// contents. windowPos comes out as last_pos_x and last_pos_y, as saveFromNoFile shows.
void saveSettings(const StoredSettings& state, QPoint windowPos, QStringList& reported) {
    PosixSettingsFile file;
    SettingsStore(file).save(state.iniPath, state, windowPos, reported);
}

// Loads a settings file whose [Setting] holds `lines` into `state` and saves it again: the file as the save
// left it.
QByteArray loadAndSave(TempTree& tree, const QByteArray& lines, StoredSettings& state) {
    // The lines follow a [Setting] header, so headerless rows land in [Setting]; rows that start
    // with "[Log]" move their keys out of it.
    tree.file("s.ini", "[Setting]\nfolder1=/a\n" + lines);
    state = startState(tree.filePath("s.ini"));
    QStringList reported;
    // QVERIFY returns from the enclosing function on failure, which must return void; the lambda
    // gives it one, since loadAndSave returns a QByteArray.
    [&] { QVERIFY(loadSettings(state, reported)); }();
    // The state saved is the one just loaded, so any choice read from the file passes through the
    // save as well.
    saveSettings(state, QPoint(0, 0), reported);
    return tree.content("s.ini");
}

// Keys the program only reads stay as the person wrote them: every line is still in the saved file, and the
// key, in any letter case, as often as before.
void checkKeptAsWritten(const QByteArray& saved, const QByteArray& lines, const QByteArray& key) {
    // With no lines, split gives one empty element and the check reduces to the saved file
    // containing a newline.
    for (const QByteArray& line : lines.split('\n'))
        QVERIFY2(saved.contains(line + '\n'), line.constData());
    // Counting in lower case catches a save that adds a second copy of the key in its own spelling
    // next to, e.g., "Home_Key=NONE".
    QCOMPARE(saved.toLower().count(key), lines.toLower().count(key));
}

} // namespace

// Each slot with a _data twin runs once per row that the twin adds, fetching the row's columns
// with QFETCH.
class TestSettingsStore : public QObject {
    Q_OBJECT

  private slots:
    void loadMissingFile();
    void loadSizeLimit_data();
    void loadSizeLimit();
    void loadUnreadable_data();
    void loadUnreadable();
    void loadNumbers_data();
    void loadNumbers();
    void loadMissingEntryNumbersFollowSlot();
    void loadStartPositionLog_data();
    void loadStartPositionLog();
    void loadText_data();
    void loadText();
    void loadSlotPathLengths_data();
    void loadSlotPathLengths();
    void optInChoices_data();
    void optInChoices();
    void homeKey_data();
    void homeKey();
    void saveFromNoFile();
    void saveThenLoadRoundTrips();
    void saveKeepsForeignLines();
    void saveIntoOversizedFile();
    void saveRefused_data();
    void saveRefused();
    void saveValueWithLineBreak();
};

// With no file, load must return false, report only "Not found.", leave the start state as it was,
// and create nothing in the tree.
void TestSettingsStore::loadMissingFile() {
    TempTree tree;
    const QString path = tree.filePath("s.ini");
    StoredSettings state = startState(path);
    QStringList reported;
    QVERIFY(!loadSettings(state, reported));
    QCOMPARE(reported, QStringList{path + " : Not found."});
    QCOMPARE(state.currentFolder, QStringLiteral("/slot2"));
    QCOMPARE(state.slotFolders, startState(path).slotFolders);
    QCOMPARE(state.startPosXLog, QString());
    QCOMPARE(tree.entries(), QByteArrayList());
}

// Rows straddle the limit: 5200 bytes is still read, 5201 is refused, and 9000 stands for any
// larger file.
void TestSettingsStore::loadSizeLimit_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");

    QTest::newRow("0 bytes") << 0 << true;
    QTest::newRow("5199 bytes") << 5199 << true;
    QTest::newRow("5200 bytes") << 5200 << true;
    QTest::newRow("5201 bytes") << 5201 << false;
    QTest::newRow("9000 bytes") << 9000 << false;
}

void TestSettingsStore::loadSizeLimit() {
    QFETCH(int, size);
    QFETCH(bool, read);
    TempTree tree;
    // paddedTo cannot make an empty file, since its comment line and tail alone exceed zero bytes,
    // so the 0-byte row writes an empty file directly.
    const QByteArray content = size == 0 ? QByteArray() : paddedTo("[Log]\ncur_folder_no=7\n", size);
    // Guards the padding arithmetic: a row whose content is not exactly `size` bytes would test
    // the wrong side of the limit.
    QCOMPARE(content.size(), size);
    tree.file("s.ini", content);
    const QString path = tree.filePath("s.ini");
    StoredSettings state = startState(path);
    QStringList reported;

    QCOMPARE(loadSettings(state, reported), read);
    // The size line is reported on every load that finds the file; a refused load adds the limit
    // line after it.
    QStringList expected{path + " : " + QString::number(size) + " bytes"};
    if (!read) expected << path + " : Size over Limit=5200 bytes";
    QCOMPARE(reported, expected);
    // An empty file is read but holds no cur_folder_no, so currentSlot stays at 1 just as when the
    // file is refused.
    QCOMPARE(state.currentSlot, read && size > 0 ? 7 : 1);
    QCOMPARE(state.slotFolders[1], read && size > 0 ? QStringLiteral("/padded") : QStringLiteral("/slot1"));
    // Nothing is read over the limit: the position log stays as start-up left it.
    QCOMPARE(state.startPosXLog.isEmpty(), !read);
}

void TestSettingsStore::loadUnreadable_data() {
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("folder") << QByteArray("folder");
    QTest::newRow("FIFO") << QByteArray("fifo");
}

// A folder or FIFO at the settings path exists but cannot be read as a settings file.
void TestSettingsStore::loadUnreadable() {
    QFETCH(QByteArray, kind);
    TempTree tree;
    if (kind == "folder")
        tree.folder("s.ini");
    else
        tree.fifo("s.ini");
    const QString path = tree.filePath("s.ini");
    // The stat size is checked against the limit so that the failure under test is the loading
    // error, not the size check; a folder's reported size depends on the file system.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(st.st_size <= 5200);
    StoredSettings state = startState(path);
    QStringList reported;

    // Load still returns true here, unlike the missing or oversized file; the failure shows only
    // as the "Loading error" report line.
    QVERIFY(loadSettings(state, reported));
    QCOMPARE(reported,
             QStringList({path + " : " + QString::number(st.st_size) + " bytes", "Loading error : " + path}));
    QCOMPARE(state.currentFolder, QStringLiteral("/slot2"));
    // No start position was read, so startPosX keeps -1, the value the number rows expect when the
    // key is absent.
    QCOMPARE(state.startPosX, -1);
}

// Expected ranges: start_pos_x within ±10000 and start_pos_y within ±5000, anything else -1;
// cur_file_no clamped to 1..300 and cur_folder_no to 1..10, but text and overflow give 1.
// folderN_no sets the entry number and a top row of max(0, n - 5) capped at 290: 7 gives 2, 296
// gives 290. Blanks, a '+' sign and quotes around the number are accepted; -2147483648 fits an int
// but is rejected as out of range.
void TestSettingsStore::loadNumbers_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");

    const struct {
        const char* line;
        const char* field;
        int expected;
    } cases[] = {
        {"start_pos_x=10000", "startPosX", 10000},
        {"start_pos_x=-10000", "startPosX", -10000},
        {"start_pos_x=10001", "startPosX", -1},
        {"start_pos_x=-10001", "startPosX", -1},
        {"start_pos_x=0", "startPosX", 0},
        {"start_pos_x=  +12  ", "startPosX", 12},
        {"start_pos_x=12abc", "startPosX", -1},
        {"start_pos_x=1 2", "startPosX", -1},
        {"start_pos_x=99999999999", "startPosX", -1},
        {"start_pos_x=-2147483648", "startPosX", -1},
        {"start_pos_x=\"250\"", "startPosX", 250},
        {"start_pos_x=", "startPosX", -1},
        {"", "startPosX", -1},
        {"start_pos_y=5000", "startPosY", 5000},
        {"start_pos_y=-5000", "startPosY", -5000},
        {"start_pos_y=5001", "startPosY", -1},
        {"start_pos_y=-5001", "startPosY", -1},
        {"", "startPosY", -1},
        {"cur_file_no=0", "currentEntryNo", 1},
        {"cur_file_no=-7", "currentEntryNo", 1},
        {"cur_file_no=150", "currentEntryNo", 150},
        {"cur_file_no=300", "currentEntryNo", 300},
        {"cur_file_no=301", "currentEntryNo", 300},
        {"cur_file_no=99999999999", "currentEntryNo", 1},
        {"cur_file_no=abc", "currentEntryNo", 1},
        {"", "currentEntryNo", 1},
        {"cur_folder_no=0", "currentSlot", 1},
        {"cur_folder_no=1", "currentSlot", 1},
        {"cur_folder_no=10", "currentSlot", 10},
        {"cur_folder_no=11", "currentSlot", 10},
        {"cur_folder_no=abc", "currentSlot", 1},
        {"cur_folder_no= 4", "currentSlot", 4},
        {"CUR_FOLDER_NO=6", "currentSlot", 6},
        {"", "currentSlot", 1},
        {"folder3_no=7", "FolderFileNo_3", 7},
        {"folder3_no=7", "FolderTopRow_3", 2},
        {"folder3_no=3", "FolderFileNo_3", 3},
        {"folder3_no=3", "FolderTopRow_3", 0},
        {"folder3_no=5", "FolderTopRow_3", 0},
        {"folder3_no=6", "FolderTopRow_3", 1},
        {"folder3_no=295", "FolderTopRow_3", 290},
        {"folder3_no=296", "FolderTopRow_3", 290},
        {"folder3_no=300", "FolderFileNo_3", 300},
        {"folder3_no=301", "FolderFileNo_3", 300},
        {"folder3_no=301", "FolderTopRow_3", 290},
        {"folder3_no=0", "FolderFileNo_3", 1},
        {"folder3_no=0", "FolderTopRow_3", 0},
        {"folder3_no=abc", "FolderFileNo_3", 1},
        {"folder10_no=9", "FolderFileNo_10", 9},
    };
    for (const auto& c : cases) {
        // Empty lines get a readable row name, and the field is appended because the same line is
        // checked against two fields, as with folder3_no=7.
        const QByteArray name = QByteArray(c.line).isEmpty() ? QByteArray("(no key)") : QByteArray(c.line);
        QTest::newRow((name + " -> " + c.field).constData())
            << QByteArray(c.line) << QString::fromLatin1(c.field) << c.expected;
    }
}

void TestSettingsStore::loadNumbers() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, field);
    QFETCH(int, expected);
    TempTree tree;
    // An empty line still produces a [Log] section, so the "(no key)" rows test the absent key and
    // not an absent section.
    tree.file("s.ini", "[Log]\n" + lines + "\n");
    StoredSettings state = startState(tree.filePath("s.ini"));
    QStringList reported;
    QVERIFY(loadSettings(state, reported));
    // The QString fetched as `field` hides the namespace function of the same name, hence the
    // explicit ::field.
    QCOMPARE(::field(state, field), expected);
}

// Only slot 1 has a number in the file, and folder2_no=2 matches the default anyway, so every slot
// from 2 must take its own slot number as entry number.
void TestSettingsStore::loadMissingEntryNumbersFollowSlot() {
    TempTree tree;
    tree.file("s.ini", "[Log]\nfolder1_no=40\nfolder2_no=2\n");
    StoredSettings state = startState(tree.filePath("s.ini"));
    QStringList reported;
    QVERIFY(loadSettings(state, reported));
    QCOMPARE(state.slotEntryNo[1], 40);
    // Slot 1's top row follows its entry number: 40 - 5 = 35.
    QCOMPARE(state.slotTopRow[1], 35);
    for (int slot = 2; slot <= Limits::kSlotCount; ++slot) {
        QCOMPARE(state.slotEntryNo[slot], slot);
        QCOMPARE(state.slotTopRow[slot], qMax(0, slot - 5));
    }
    QCOMPARE(state.slotTopRow[5], 0);
    // Slot 8's default entry number 8 gives a top row of 8 - 5 = 3; slot 5 gives exactly 0.
    QCOMPARE(state.slotTopRow[8], 3);
}

// The log shows the value as read after trimming and unquoting, even when it is then rejected; an
// absent key reads "no data", while an empty or "" value leaves the text after " = " empty, so the
// two cases stay distinguishable.
void TestSettingsStore::loadStartPositionLog_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("xLog");
    QTest::addColumn<QString>("yLog");

    QTest::newRow("missing") << QByteArray("cur_file_no=1") << "Ini: start_pos_x = no data"
                             << "Ini: start_pos_y = no data";
    QTest::newRow("numbers") << QByteArray("start_pos_x = 120 \nstart_pos_y=-40") << "Ini: start_pos_x = 120"
                             << "Ini: start_pos_y = -40";
    QTest::newRow("rejected text shown as read")
        << QByteArray("start_pos_x=12abc\nstart_pos_y=99999") << "Ini: start_pos_x = 12abc"
        << "Ini: start_pos_y = 99999";
    QTest::newRow("empty value is not the default")
        << QByteArray("start_pos_x=\nSTART_POS_Y=\"\"") << "Ini: start_pos_x = "
        << "Ini: start_pos_y = ";
}

void TestSettingsStore::loadStartPositionLog() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, xLog);
    QFETCH(QString, yLog);
    TempTree tree;
    tree.file("s.ini", "[Log]\n" + lines + "\n");
    StoredSettings state = startState(tree.filePath("s.ini"));
    QStringList reported;
    QVERIFY(loadSettings(state, reported));
    QCOMPARE(state.startPosXLog, xLog);
    QCOMPARE(state.startPosYLog, yLog);
    // Start-up writes these lines itself, after its own.
    QCOMPARE(reported.size(), 1);
}

// A key present with an empty value replaces the start-up value with an empty string, while an
// absent key leaves it alone. Among duplicates the first occurrence wins, even over a later repeat
// of the same section; each invalid UTF-8 byte becomes U+FFFD; a leading line of binary bytes does
// not stop reading of the sections after it; values are cut to 2047 characters.
void TestSettingsStore::loadText_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("curFolder");
    QTest::addColumn<QString>("viewFileExt");
    QTest::addColumn<QString>("folder1");

    // The expected extension for rows without view_file_ext is the program's own default, not a
    // value from startState.
    const QString ext = kDefaultViewFileExt;
    QTest::newRow("no keys keep start-up values")
        << QByteArray("[Log]\n[Setting]\n") << "/slot2" << ext << "/slot1";
    QTest::newRow("empty file") << QByteArray() << "/slot2" << ext << "/slot1";
    QTest::newRow("empty values") << QByteArray("[Log]\ncur_folder=\n[Setting]\nview_file_ext=\nfolder1=\n")
                                  << ""
                                  << ""
                                  << "";
    QTest::newRow("values") << QByteArray("[Setting]\nfolder1=/a\nview_file_ext=.mkv\n[Log]\ncur_folder=/b\n")
                            << "/b"
                            << ".mkv"
                            << "/a";
    QTest::newRow("quoted with blanks")
        << QByteArray("[Log]\ncur_folder = \" /my films \" \n") << " /my films " << ext << "/slot1";
    QTest::newRow("names in other case")
        << QByteArray("[LOG]\nCur_Folder=/b\n[setting]\nFOLDER1=/a\n") << "/b" << ext << "/a";
    QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF[Log]\ncur_folder=/b\n") << "/b" << ext << "/slot1";
    QTest::newRow("CRLF") << QByteArray("[Log]\r\ncur_folder=/b\r\n[Setting]\r\nfolder1=/a\r\n") << "/b"
                          << ext << "/a";
    QTest::newRow("duplicates: first wins")
        << QByteArray(
               "[Log]\ncur_folder=/first\ncur_folder=/second\n[Setting]\nfolder1=/a\n[Log]\ncur_folder=/3")
        << "/first" << ext << "/a";
    QTest::newRow("invalid UTF-8") << QByteArray("[Log]\ncur_folder=/b\xFF\xC3\n")
                                   << QStringLiteral("/b\uFFFD\uFFFD") << ext << "/slot1";
    QTest::newRow("binary garbage") << QByteArray::fromHex("00ff13fe8090c328000a0dff5b4c6f") << "/slot2"
                                    << ext << "/slot1";
    QTest::newRow("garbage before sections")
        << QByteArray::fromHex("00ff13fe8090c3280a") + "[Log]\ncur_folder=/ok\n"
        << "/ok" << ext << "/slot1";
    QTest::newRow("3000 characters cut to 2047") << "[Log]\ncur_folder=" + QByteArray(3000, 'c') + "\n"
                                                 << QString(2047, u'c') << ext << "/slot1";
}

void TestSettingsStore::loadText() {
    QFETCH(QByteArray, file);
    QFETCH(QString, curFolder);
    QFETCH(QString, viewFileExt);
    QFETCH(QString, folder1);
    TempTree tree;
    tree.file("s.ini", file);
    StoredSettings state = startState(tree.filePath("s.ini"));
    QStringList reported;
    QVERIFY(loadSettings(state, reported));
    QCOMPARE(state.currentFolder, curFolder);
    QCOMPARE(state.viewFileExt, viewFileExt);
    QCOMPARE(state.slotFolders[1], folder1);
    // Load fills the existing slots rather than appending, so the slot list keeps its length
    // whatever the file holds.
    QCOMPARE(state.slotFolders.size(), Limits::kSlotCount + 1);
}

// Paths of up to 260 characters are kept; longer ones are cut to 259.
void TestSettingsStore::loadSlotPathLengths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const auto path = [](int length) { return u'/' + QString(length - 1, u'p'); };
    QTest::newRow("259 stays") << path(259) << path(259);
    QTest::newRow("260 stays") << path(260) << path(260);
    QTest::newRow("261 cut to 259") << path(261) << path(259);
    QTest::newRow("300 cut to 259") << path(300) << path(259);
    const QString pair = QStringLiteral("\U0001F600");
    // 258 + 2 + 4 = 264 characters, so the cut applies; 259 characters would end on the high half
    // of the pair, and the expected result drops it to 258.
    QTest::newRow("cut never splits a surrogate pair")
        << path(258) + pair + QStringLiteral("tail") << path(258);
}

// What is cut on reading is what the next save writes back.
void TestSettingsStore::loadSlotPathLengths() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    TempTree tree;
    tree.file("s.ini", "[Setting]\nfolder2=" + path.toUtf8() + "\n");
    StoredSettings state = startState(tree.filePath("s.ini"));
    QStringList reported;
    QVERIFY(loadSettings(state, reported));
    QCOMPARE(state.slotFolders[2], expected);

    saveSettings(state, QPoint(0, 0), reported);
    // The one entry is the load's size line, so the save must report nothing.
    QCOMPARE(reported.size(), 1);
    // Reading the saved file back with IniFile shows the cut path, not the original, is what
    // reaches the disk.
    QCOMPARE(IniFile(tree.content("s.ini")).value("Setting", "folder2", QString()), expected);
}

// Without a recognised value each choice keeps the default (Name, Remove, Stay, no speech). Names
// and values match in any letter case with blanks trimmed, and the same keys under [Log] are
// ignored.
void TestSettingsStore::optInChoices_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<EntryOrder>("order");
    QTest::addColumn<DeleteMode>("deleteMode");
    QTest::addColumn<AfterOpen>("afterOpen");
    QTest::addColumn<bool>("speak");
    QTest::newRow("no keys") << QByteArray() << EntryOrder::Name << DeleteMode::Remove << AfterOpen::Stay
                             << false;
    QTest::newRow("natural, trash, next, speak")
        << QByteArray("sort_order=natural\ndelete_mode=trash\nafter_open=next\nspeak=on\n")
        << EntryOrder::Natural << DeleteMode::Trash << AfterOpen::Next << true;
    QTest::newRow("other case, blanks")
        << QByteArray("Sort_Order = Natural \nDELETE_MODE= TRASH\nAfter_Open =NEXT\nSpeak = ON\n")
        << EntryOrder::Natural << DeleteMode::Trash << AfterOpen::Next << true;
    QTest::newRow("today's choices named")
        << QByteArray("sort_order=name\ndelete_mode=remove\nafter_open=stay\nspeak=off\n") << EntryOrder::Name
        << DeleteMode::Remove << AfterOpen::Stay << false;
    QTest::newRow("unknown values keep today's behaviour")
        << QByteArray("sort_order=naturally\ndelete_mode=bin\nafter_open=nextone\nspeak=yes\n")
        << EntryOrder::Name << DeleteMode::Remove << AfterOpen::Stay << false;
    QTest::newRow("empty values") << QByteArray("sort_order=\ndelete_mode=\nafter_open=\nspeak=\n")
                                  << EntryOrder::Name << DeleteMode::Remove << AfterOpen::Stay << false;
    QTest::newRow("in [Log] they do not count")
        << QByteArray("[Log]\nsort_order=natural\ndelete_mode=trash\nafter_open=next\nspeak=on\n")
        << EntryOrder::Name << DeleteMode::Remove << AfterOpen::Stay << false;
}

// The choices are read from [Setting] and left in the file exactly as written: a save neither drops nor
// rewrites them.
void TestSettingsStore::optInChoices() {
    QFETCH(QByteArray, lines);
    QFETCH(EntryOrder, order);
    QFETCH(DeleteMode, deleteMode);
    QFETCH(AfterOpen, afterOpen);
    QFETCH(bool, speak);
    TempTree tree;
    StoredSettings state;
    // loadAndSave fills `state` from the file and writes it back, returning the saved bytes.
    const QByteArray saved = loadAndSave(tree, lines, state);
    QCOMPARE(state.entryOrder, order);
    QCOMPARE(state.deleteMode, deleteMode);
    QCOMPARE(state.afterOpen, afterOpen);
    QCOMPARE(state.speak, speak);

    // "speak" is the only key counted; the other three lines are checked through the line-by-line
    // part of checkKeptAsWritten.
    checkKeptAsWritten(saved, lines, "speak");
    // A second load of the saved file shows the kept lines still yield the same choices.
    StoredSettings again = startState(tree.filePath("s.ini"));
    QStringList reported;
    QVERIFY(loadSettings(again, reported));
    QCOMPARE(again.entryOrder, order);
    QCOMPARE(again.deleteMode, deleteMode);
    QCOMPARE(again.afterOpen, afterOpen);
    QCOMPARE(again.speak, speak);
}

// Without a usable value the key is XF86HomePage; "none" in any case gives an empty string, and
// other values are taken trimmed, as with " F13".
void TestSettingsStore::homeKey_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("key");
    QTest::newRow("no key: the remote's Home button") << QByteArray() << QStringLiteral("XF86HomePage");
    QTest::newRow("another key, as written") << QByteArray("home_key = F13\n") << QStringLiteral("F13");
    QTest::newRow("none, any case, switches it off") << QByteArray("Home_Key=NONE\n") << QString();
    QTest::newRow("empty value") << QByteArray("home_key=\n") << QStringLiteral("XF86HomePage");
    QTest::newRow("in [Log] it does not count")
        << QByteArray("[Log]\nhome_key=none\n") << QStringLiteral("XF86HomePage");
}

// The Home key is read from [Setting] and left in the file exactly as written.
void TestSettingsStore::homeKey() {
    QFETCH(QByteArray, lines);
    QFETCH(QString, key);
    TempTree tree;
    StoredSettings state;
    const QByteArray saved = loadAndSave(tree, lines, state);
    QCOMPARE(state.homeKey, key);
    checkKeptAsWritten(saved, lines, "home_key");
}

// A save with no file creates one with LF endings and no BOM: [Log] holds cur_file_no,
// cur_folder_no, cur_folder, last_pos_x/y and one folderN_no per slot, [Setting] holds
// view_file_ext and one folderN per slot. start_pos and top rows are not written.
void TestSettingsStore::saveFromNoFile() {
    TempTree tree;
    const QString path = tree.filePath("s.ini");
    QStringList reported;
    saveSettings(busyState(path), QPoint(40, -20), reported);

    QCOMPARE(reported, QStringList());
    // Only s.ini exists afterwards, so no helper file is left beside it.
    QCOMPARE(tree.entries(), QByteArrayList{"s.ini"});
    QByteArray expected = "[Log]\n"
                          "cur_file_no=12\n"
                          "cur_folder_no=3\n"
                          "cur_folder=/slot3\n"
                          "last_pos_x=40\n"
                          "last_pos_y=-20\n";
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot)
        expected += "folder" + QByteArray::number(slot) + "_no=" + QByteArray::number(slot * 2) + "\n";
    expected += "[Setting]\nview_file_ext=.mkv,.png\n";
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot)
        expected += "folder" + QByteArray::number(slot) + "=/data/" + QByteArray::number(slot) + "\n";
    QCOMPARE(tree.content("s.ini"), expected);
}

void TestSettingsStore::saveThenLoadRoundTrips() {
    TempTree tree;
    const QString path = tree.filePath("s.ini");
    StoredSettings saved = busyState(path);
    // Leading and trailing blanks and embedded quotes must survive the save and the load's
    // trimming and unquoting.
    saved.currentFolder = QStringLiteral("  /with blanks/\"quoted\"  ");
    saved.slotFolders[4] = QStringLiteral("/ü/動画/\U0001F600");
    // An empty slot path must come back empty, not as the start-up "/slot5".
    saved.slotFolders[5] = QString();
    QStringList reported;
    saveSettings(saved, QPoint(1, 2), reported);

    StoredSettings loaded = startState(path);
    QVERIFY(loadSettings(loaded, reported));
    // The save reports nothing on success, so the only line is the load's size line, which must
    // match the saved file's length.
    QCOMPARE(reported, QStringList{path + " : " + QString::number(tree.content("s.ini").size()) + " bytes"});
    QCOMPARE(loaded.currentEntryNo, saved.currentEntryNo);
    QCOMPARE(loaded.currentSlot, saved.currentSlot);
    QCOMPARE(loaded.currentFolder, saved.currentFolder);
    QCOMPARE(loaded.viewFileExt, saved.viewFileExt);
    QCOMPARE(loaded.slotFolders, saved.slotFolders);
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot)
        QCOMPARE(loaded.slotEntryNo[slot], saved.slotEntryNo[slot]);
}

// The save must keep the BOM, CRLF endings, comments, blank lines, unknown sections and key
// spelling. An existing key is rewritten in place with its name and " = " kept and its new value
// unquoted; new keys follow the section's last key line, ahead of trailing comments and blanks,
// and a duplicate folder1 is left untouched after the first is updated.
void TestSettingsStore::saveKeepsForeignLines() {
    TempTree tree;
    const QByteArray original = "\xEF\xBB\xBF" + crlfLines({
                                                     "; Selvora settings, edited by hand",
                                                     "",
                                                     "[Log]",
                                                     "start_pos_x = 120",
                                                     "start_pos_y=\t-40",
                                                     "CUR_FOLDER = \"/old folder\" ",
                                                     "; keep me",
                                                     "",
                                                     "[Extra]",
                                                     "cur_folder=/not/this/one",
                                                     "[Setting]",
                                                     "folder1=/old1",
                                                     "folder1=/dup",
                                                     "",
                                                 });
    tree.file("s.ini", original, 0640);
    const QString path = tree.filePath("s.ini");
    QStringList reported;
    saveSettings(busyState(path), QPoint(40, -20), reported);
    // An in-place rewrite of an existing file also reports nothing on success.
    QCOMPARE(reported, QStringList());

    QByteArrayList lines{
        "; Selvora settings, edited by hand",
        "",
        "[Log]",
        "start_pos_x = 120",
        "start_pos_y=\t-40",
        "CUR_FOLDER = /slot3",
        "cur_file_no=12",
        "cur_folder_no=3",
        "last_pos_x=40",
        "last_pos_y=-20",
    };
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot)
        lines << "folder" + QByteArray::number(slot) + "_no=" + QByteArray::number(slot * 2);
    lines << "; keep me"
          << ""
          << "[Extra]"
          << "cur_folder=/not/this/one"
          << "[Setting]"
          << "folder1=/data/1"
          << "folder1=/dup"
          << "view_file_ext=.mkv,.png";
    for (int slot = 2; slot <= Limits::kSlotCount; ++slot)
        lines << "folder" + QByteArray::number(slot) + "=/data/" + QByteArray::number(slot);
    lines << "";
    QCOMPARE(tree.content("s.ini"), "\xEF\xBB\xBF" + crlfLines(lines));
    QCOMPARE(tree.entries(), QByteArrayList{"s.ini"});

    StoredSettings reloaded = startState(path);
    QVERIFY(loadSettings(reloaded, reported));
    // The save leaves start_pos lines alone, and they still parse, the tab after '=' included.
    QCOMPARE(reloaded.startPosX, 120);
    QCOMPARE(reloaded.startPosY, -40);
}

// A file the load refused over the limit is still rewritten by the save, keeping every line, the
// 6000-byte padding included.
void TestSettingsStore::saveIntoOversizedFile() {
    TempTree tree;
    const QByteArray original = paddedTo("[Log]\ncur_folder=/big\n", 6000);
    tree.file("s.ini", original);
    const QString path = tree.filePath("s.ini");
    StoredSettings state = startState(path);
    QStringList reported;
    QVERIFY(!loadSettings(state, reported));
    QCOMPARE(state.currentFolder, QStringLiteral("/slot2"));

    saveSettings(state, QPoint(5, 6), reported);
    // The two lines are the load's size and limit reports; the save adds none.
    QCOMPARE(reported.size(), 2);
    const QByteArray saved = tree.content("s.ini");
    // Cuts out the whole padding line, from ';' up to the newline before [Setting], to show the
    // line survives intact.
    const QByteArray padding =
        original.mid(original.indexOf(';'), original.indexOf("\n[Setting]") - original.indexOf(';'));
    QVERIFY(saved.contains("\n" + padding + "\n"));
    const IniFile ini(saved);
    // The start-state values replace the file's, since the refused load never read them.
    QCOMPARE(ini.value("Log", "cur_folder", QString()), QStringLiteral("/slot2"));
    QCOMPARE(ini.value("Setting", "folder1", QString()), QStringLiteral("/slot1"));
    QCOMPARE(ini.value("Log", "last_pos_y", QString()), QStringLiteral("6"));
}

// Each value names one way the settings path cannot be written.
enum class Obstacle { ReadOnlyFile, Folder, FileAsParent, MissingParent };

void TestSettingsStore::saveRefused_data() {
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("relative");

    QTest::newRow("read-only file") << Obstacle::ReadOnlyFile << "s.ini";
    QTest::newRow("settings path is a folder") << Obstacle::Folder << "s.ini";
    QTest::newRow("parent is a regular file") << Obstacle::FileAsParent << "plain/s.ini";
    QTest::newRow("parent missing") << Obstacle::MissingParent << "none/s.ini";
}

void TestSettingsStore::saveRefused() {
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, relative);
    TempTree tree;
    const QByteArray original("[Log]\ncur_folder=/kept\n; mine\n");
    if (obstacle == Obstacle::ReadOnlyFile)
        tree.file("s.ini", original, 0444);
    else if (obstacle == Obstacle::Folder)
        tree.folder("s.ini");
    else if (obstacle == Obstacle::FileAsParent)
        tree.file("plain", original);
    // Captured before the save so the test can prove nothing was created or removed, such as a
    // missing parent folder or a leftover helper file.
    const QByteArrayList before = tree.entries();
    const QString path = tree.filePath(relative);
    QStringList reported;

    saveSettings(busyState(path), QPoint(1, 1), reported);

    // Every obstacle yields the same single "Save error" line naming the full path.
    QCOMPARE(reported, QStringList{"Save error : " + path});
    QCOMPARE(tree.entries(), before);
    if (obstacle == Obstacle::ReadOnlyFile) QCOMPARE(tree.content("s.ini"), original);
    // The folder standing at the settings path must stay empty, so the save wrote nothing inside
    // it.
    if (obstacle == Obstacle::Folder) QCOMPARE(tree.entries("s.ini"), QByteArrayList());
    if (obstacle == Obstacle::FileAsParent) QCOMPARE(tree.content("plain"), original);
}

// Folder names on Linux may hold line breaks; written raw, the rest of the name would become keys of its own.
void TestSettingsStore::saveValueWithLineBreak() {
    TempTree tree;
    const QString path = tree.filePath("s.ini");
    StoredSettings state = busyState(path);
    // The folder name holds both a bare LF and a CRLF pair.
    state.currentFolder = QStringLiteral("/a\nfolder1=/evil\r\n[Setting]");
    QStringList reported;
    saveSettings(state, QPoint(0, 0), reported);
    QCOMPARE(reported, QStringList());
    // 28 is the line count of a clean save with this state (eight fixed lines plus two per slot),
    // so the break characters added no lines.
    QCOMPARE(tree.content("s.ini").count('\n'), 28);

    StoredSettings loaded = startState(path);
    QVERIFY(loadSettings(loaded, reported));
    // Each break character became one space, so "\r\n" turns into two spaces before [Setting].
    QCOMPARE(loaded.currentFolder, QStringLiteral("/a folder1=/evil  [Setting]"));
    // The slot folders and extension loading back unchanged shows the embedded "folder1=" and
    // "[Setting]" text did not become keys of their own.
    QCOMPARE(loaded.slotFolders, state.slotFolders);
    QCOMPARE(loaded.viewFileExt, state.viewFileExt);
}

// Builds a main that runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_SettingsStore.moc"
