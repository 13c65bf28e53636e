/*
 * Exercises PosixSettingsFile on real files in a temporary tree. read reports Read, Missing or
 * Failed and fills the buffer it is given, and replace swaps in a whole new text and reports
 * success. Each save case checks the result from outside, using stat, lstat and the tree's
 * listing: content, permission bits, inode, links that stay links, and no stray entry left behind.
 * The data-driven slots pair each _data table with a body that builds the obstacle, calls the file
 * object once and compares the outcome. Some cases change process-wide state, such as the umask,
 * the file size limit and the SIGXFSZ disposition, and put it back around the call.
 */
#include "OrdinaryUser.h"
#include "TempTree.h"
#include "core/settings/IniFile.h"
#include "platform/files/PosixSettingsFile.h"

#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QString repeated(QChar c, int count) {
    return QString(count, c);
}

// Masks st_mode with 07777 so only the permission, setuid, setgid and sticky bits remain, and the
// file type bits do not spoil comparisons against values such as 0644. A failed stat gives
// mode_t(-1), which matches no tested mode.
mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return mode_t(-1);
    return st.st_mode & 07777;
}

// Uses stat, which follows links, so a link reports its target's inode. 0 stands for a failed
// stat.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Uses lstat, which does not follow the link, so this tells whether the path itself is a link even
// when its target is missing or the links loop.
bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The umask can only be read by setting it, so the old mask is taken by setting 0 and then put
// straight back.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

// Registered so the enum can serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(SettingsFile::ReadResult)

// Reads and whole-file replacements of the settings file on a real file system.
class TestPosixSettingsFile : public QObject {
    Q_OBJECT

  private slots:
    void load_data();
    void load();
    void saveCreatesFile();
    void saveKeepsMode_data();
    void saveKeepsMode();
    void saveRefused_data();
    void saveRefused();
    void saveFailingMidwayLeavesOldFile();
    void saveThroughLinks_data();
    void saveThroughLinks();
    void leftoversOfASaveThroughALink();
    void saveInPlace_data();
    void saveInPlace();
    void saveCreatesTheAllowedFolder();
};

// setup names what the body builds at s.ini before reading; an empty setup builds nothing. value
// is what key k of section Log reads back afterwards, and <default> means the key is absent.
void TestPosixSettingsFile::load_data() {
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QByteArray>("relative");
    QTest::addColumn<SettingsFile::ReadResult>("result");
    QTest::addColumn<QString>("value");

    QTest::newRow("regular file") << QByteArray("file") << QByteArray("s.ini")
                                  << SettingsFile::ReadResult::Read << "1";
    QTest::newRow("empty file") << QByteArray("empty") << QByteArray("s.ini")
                                << SettingsFile::ReadResult::Read << "<default>";
    QTest::newRow("missing") << QByteArray() << QByteArray("s.ini") << SettingsFile::ReadResult::Missing
                             << "<default>";
    QTest::newRow("parent missing") << QByteArray() << QByteArray("none/s.ini")
                                    << SettingsFile::ReadResult::Missing << "<default>";
    QTest::newRow("folder") << QByteArray("folder") << QByteArray("s.ini") << SettingsFile::ReadResult::Failed
                            << "<default>";
    // A plain open for reading of a FIFO with no writer blocks until a writer appears. The row
    // expects Failed, so read has to return instead of waiting.
    QTest::newRow("FIFO does not block")
        << QByteArray("fifo") << QByteArray("s.ini") << SettingsFile::ReadResult::Failed << "<default>";
}

void TestPosixSettingsFile::load() {
    QFETCH(QByteArray, setup);
    QFETCH(QByteArray, relative);
    QFETCH(SettingsFile::ReadResult, result);
    QFETCH(QString, value);
    TempTree tree;
    if (setup == "file")
        tree.file("s.ini", "[Log]\nk=1\n");
    else if (setup == "empty")
        tree.file("s.ini");
    else if (setup == "folder")
        tree.folder("s.ini");
    else if (setup == "fifo")
        tree.fifo("s.ini");

    // The buffer is seeded with a stale k, so a read that left it untouched would read back stale.
    // Every row expects 1 or <default>, so read replaces the buffer and leaves no k when the file
    // is missing, empty or unreadable.
    QByteArray bytes("[Log]\nk=stale\n");
    QCOMPARE(PosixSettingsFile().read(tree.filePath(QString::fromUtf8(relative)), bytes), result);
    QCOMPARE(IniFile(bytes).value("Log", "k", "<default>"), value);
}

void TestPosixSettingsFile::saveCreatesFile() {
    TempTree tree;
    const QString path = tree.filePath("s.ini");
    IniFile ini;
    ini.setValue("Log", "k", "v");
    QVERIFY(PosixSettingsFile().replace(path, ini.toBytes()));
    QCOMPARE(tree.content("s.ini"), QByteArray("[Log]\nk=v\n"));
    // A new file gets 0644 less the umask. With a 022 mask that is 0644; with 077 it is 0600.
    QCOMPARE(modeOf(path), mode_t(0644 & ~currentUmask()));
    // Only s.ini is listed, so the save left nothing else in the folder.
    QCOMPARE(tree.entries(), QByteArrayList{"s.ini"});

    // A second replace, this time over an existing file, must swap in the new text and still leave
    // a single entry.
    ini.setValue("Log", "k", "w");
    QVERIFY(PosixSettingsFile().replace(path, ini.toBytes()));
    QCOMPARE(tree.content("s.ini"), QByteArray("[Log]\nk=w\n"));
    QCOMPARE(tree.entries(), QByteArrayList{"s.ini"});
}

void TestPosixSettingsFile::saveKeepsMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0666") << 0666;
    QTest::newRow("0700") << 0700;
}

// The file is read through the same class first, as a real save would, and then replaced. The mode
// check shows the replacement keeps the old file's bits rather than 0644 less the umask: 0700
// stays 0700, although a new file would have no execute bits.
void TestPosixSettingsFile::saveKeepsMode() {
    QFETCH(int, mode);
    TempTree tree;
    tree.file("s.ini", "[Log]\nk=1\n", mode);
    const QString path = tree.filePath("s.ini");
    QByteArray bytes;
    QCOMPARE(PosixSettingsFile().read(path, bytes), SettingsFile::ReadResult::Read);
    IniFile ini(bytes);
    ini.setValue("Log", "k", "2");
    QVERIFY(PosixSettingsFile().replace(path, ini.toBytes()));
    QCOMPARE(tree.content("s.ini"), QByteArray("[Log]\nk=2\n"));
    QCOMPARE(modeOf(path), mode_t(mode));
}

// Each value names what blocks the save in saveRefused. MissingParent builds nothing.
enum class Obstacle { ReadOnlyFile, Folder, FileAsParent, MissingParent };
Q_DECLARE_METATYPE(Obstacle)

void TestPosixSettingsFile::saveRefused_data() {
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("relative");

    QTest::newRow("read-only 0444") << Obstacle::ReadOnlyFile << 0444 << "s.ini";
    QTest::newRow("owner read only 0400") << Obstacle::ReadOnlyFile << 0400 << "s.ini";
    // The owner lacks the write bit here while group and others hold it, and the row still expects
    // the save to be refused.
    QTest::newRow("others may write, owner may not 0466") << Obstacle::ReadOnlyFile << 0466 << "s.ini";
    QTest::newRow("target is a folder") << Obstacle::Folder << 0755 << "s.ini";
    QTest::newRow("parent is a regular file") << Obstacle::FileAsParent << 0644 << "plain/s.ini";
    // This row builds nothing, so its mode of 0 is never used.
    QTest::newRow("parent missing") << Obstacle::MissingParent << 0 << "none/s.ini";
}

void TestPosixSettingsFile::saveRefused() {
    QFETCH(Obstacle, obstacle);
    QFETCH(int, mode);
    QFETCH(QString, relative);
    TempTree tree;
    const QByteArray original("; mine\n[Log]\nk=1\n");
    switch (obstacle) {
    case Obstacle::ReadOnlyFile:
        tree.file("s.ini", original, mode);
        break;
    case Obstacle::Folder:
        tree.folder("s.ini", mode);
        break;
    case Obstacle::FileAsParent:
        tree.file("plain", "x", mode);
        break;
    case Obstacle::MissingParent:
        break;
    }
    // The listing is taken before the attempt, so the check afterwards catches any entry a refused
    // save creates, whether a temporary file or a parent folder.
    const QByteArrayList before = tree.entries();

    // The new text is derived from the original, so it differs only in k.
    IniFile ini(original);
    ini.setValue("Log", "k", "2");
    QVERIFY(!PosixSettingsFile().replace(tree.filePath(relative), ini.toBytes()));

    QCOMPARE(tree.entries(), before);
    if (obstacle == Obstacle::ReadOnlyFile) {
        QCOMPARE(tree.content("s.ini"), original);
        QCOMPARE(modeOf(tree.filePath("s.ini")), mode_t(mode));
    }
    // The folder standing at the target path must still be empty, meaning nothing was written into
    // it.
    if (obstacle == Obstacle::Folder) QCOMPARE(tree.entries("s.ini"), QByteArrayList());
}

// A write refused half-way (a full disk behaves the same) must leave the old file and no temporary one. A
// file size limit makes write() fail even for root.
void TestPosixSettingsFile::saveFailingMidwayLeavesOldFile() {
    TempTree tree;
    const QByteArray original("[Log]\nk=1\n");
    tree.file("s.ini", original);
    IniFile ini(original);
    // The 4000-character value makes the text far larger than the 64-byte limit set below, while
    // the original's 10 bytes fit under it.
    ini.setValue("Log", "k", repeated(u'x', 4000));

    struct rlimit old {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 64;
    // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring the
    // signal makes write fail with EFBIG instead, so replace sees an error.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the handler are restored. A failing
    // QVERIFY returns at once and would otherwise leave the 64-byte limit on the rest of the run.
    const bool saved = PosixSettingsFile().replace(tree.filePath("s.ini"), ini.toBytes());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!saved);
    QCOMPARE(tree.content("s.ini"), original);
    QCOMPARE(tree.entries(), QByteArrayList{"s.ini"});
}

// A settings file that is a link stays a link: what it leads to is replaced, in that file's own folder, and
// the link's folder gets nothing beside the link.
void TestPosixSettingsFile::saveThroughLinks_data() {
    QTest::addColumn<QByteArrayList>("links"); // "name>target" pairs made in order, in the tree
    QTest::addColumn<QByteArray>("target");    // where the text must land; empty when the save is refused

    // An @ at the start of a link target marks an absolute link into the tree.
    QTest::newRow("absolute link") << QByteArrayList{"app/s.ini>@/data/real.ini"}
                                   << QByteArray("data/real.ini");
    QTest::newRow("relative link") << QByteArrayList{"app/s.ini>../data/real.ini"}
                                   << QByteArray("data/real.ini");
    QTest::newRow("link to a link") << QByteArrayList{"data/middle.ini>real.ini",
                                                      "app/s.ini>../data/middle.ini"}
                                    << QByteArray("data/real.ini");
    // The link's target does not exist yet, so the save creates data/new.ini, and the link then
    // resolves to it.
    QTest::newRow("link to nothing yet")
        << QByteArrayList{"app/s.ini>../data/new.ini"} << QByteArray("data/new.ini");
    // The two links point at each other, so resolving them never reaches a file. The empty target
    // marks this save as refused.
    QTest::newRow("links in a loop") << QByteArrayList{"app/s.ini>t.ini", "app/t.ini>s.ini"} << QByteArray();
}

void TestPosixSettingsFile::saveThroughLinks() {
    QFETCH(QByteArrayList, links);
    QFETCH(QByteArray, target);
    TempTree tree;
    tree.folder("app");
    tree.folder("data");
    // 0640 differs from what a new file would get, so the later mode check shows that the target
    // kept its own bits.
    tree.file("data/real.ini", "; mine\n[Log]\nk=1\n", 0640);
    for (const QByteArray& link : links) {
        // Each entry is split at its first '>' into the link name and its target.
        const qsizetype arrow = link.indexOf('>');
        QByteArray to = link.mid(arrow + 1);
        // The @ is swapped for the tree's absolute path, because the tree's location is only known
        // at run time. For example, @/data/real.ini becomes <tree>/data/real.ini.
        if (to.startsWith('@')) to = tree.pathBytes() + to.mid(1);
        tree.symlink(link.left(arrow), to);
    }
    const QByteArrayList appBefore = tree.entries("app");
    const QByteArray text("; mine\n[Log]\nk=2\n");

    // replace must succeed exactly when the row names a target.
    QCOMPARE(PosixSettingsFile().replace(tree.filePath("app/s.ini"), text), !target.isEmpty());
    QVERIFY(isLink(tree.filePath("app/s.ini")));
    // Whether the save succeeds or not, the link must survive and app must list the same names as
    // before.
    QCOMPARE(tree.entries("app"), appBefore);
    if (target.isEmpty()) return;
    QCOMPARE(tree.content(target), text);
    // Reading through the link gives the same text, so the link still leads to the replaced file.
    QCOMPARE(tree.content("app/s.ini"), text);
    // Only the file that already existed has a mode to keep; new.ini's mode is not checked.
    if (target == "data/real.ini") QCOMPARE(modeOf(tree.filePath("data/real.ini")), mode_t(0640));
    // Nothing of the save is left in the target's folder either.
    for (const QByteArray& name : tree.entries("data"))
        QVERIFY2(!name.contains(".tmp-"), name.constData());
}

// A save through a link that was cut short left its temporary file beside the link's target; that is where
// the next start looks for it.
void TestPosixSettingsFile::leftoversOfASaveThroughALink() {
    TempTree tree;
    tree.folder("app");
    tree.folder("data");
    tree.file("data/real.ini", "[Log]\n");
    // The leftover is named after the target, real.ini, not after the link's name s.ini. The sweep
    // therefore has to resolve the link to find it.
    tree.file("data/.real.ini.tmp-cut", "[Lo");
    tree.symlink("app/s.ini", "../data/real.ini");
    PosixSettingsFile().removeLeftovers(tree.filePath("app/s.ini"));
    // Only the leftover goes; the real file stays, and the link is not replaced by a file.
    QCOMPARE(tree.entries("data"), QByteArrayList{"real.ini"});
    QVERIFY(isLink(tree.filePath("app/s.ini")));
}

// A writable file in a folder that takes no new entries is overwritten in place: the same file (inode and
// mode), the whole new text at its start, and where the text is shorter, blank padding instead of the old
// text's tail. Run as an ordinary user, since root may add entries to any folder.
void TestPosixSettingsFile::saveInPlace_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected"); // empty: refused, the old file stays

    // The old text is long enough that a shorter replacement leaves room for padding.
    const QByteArray old("; mine\n[Log]\ncur_folder=/media/a-long-folder-name\n");
    QTest::newRow("longer text") << old << 0644 << false << QByteArray(old + "folder1_no=1\n")
                                 << QByteArray(old + "folder1_no=1\n");
    const QByteArray shorter("; mine\n[Log]\ncur_folder=/m\n");
    QTest::newRow("shorter text is padded")
        << old << 0600 << false << shorter
        << QByteArray(shorter + QByteArray(old.size() - shorter.size() - 1, ' ') + '\n');
    // The new text is longer and itself holds a blank run, which is kept as it stands. Only what
    // follows a shorter text counts as padding.
    QTest::newRow("only blanks at the end are padding")
        << QByteArray("[Log]\nk=1\n" + QByteArray(20, ' ') + '\n') << 0644 << false
        << QByteArray("[Log]\nk=2\n" + QByteArray(20, ' ') + '\n' + "x=1\n")
        << QByteArray("[Log]\nk=2\n" + QByteArray(20, ' ') + '\n' + "x=1\n");
    // The old file is 33 bytes and the new text 31. The expected result is not the text's 20
    // blanks and newline followed by a blank and another newline, but a single run of 22 blanks
    // and one newline: the text's blank tail and the padding merge into one line.
    QTest::newRow("padding of a shorter text replaces the old padding")
        << QByteArray("[Log]\nk=100\n" + QByteArray(20, ' ') + '\n') << 0644 << false
        << QByteArray("[Log]\nk=1\n" + QByteArray(20, ' ') + '\n')
        << QByteArray("[Log]\nk=1\n" + QByteArray(22, ' ') + '\n');
    // Saving through app/link.ini must still reach the locked folder's file and write it in place.
    QTest::newRow("through a link into the locked folder")
        << old << 0644 << true << QByteArray(old + "k=1\n") << QByteArray(old + "k=1\n");
    // A 0444 file cannot be written in place by its ordinary owner, so the save is refused and the
    // old text stays.
    QTest::newRow("read-only file is refused")
        << old << 0444 << false << QByteArray("[Log]\n") << QByteArray();
}

void TestPosixSettingsFile::saveInPlace() {
    // The case goes on only as an ordinary user, since the locked folder does not stop root.
    if (!continuesAsOrdinaryUser()) return;
    QFETCH(QByteArray, old);
    QFETCH(int, fileMode);
    QFETCH(bool, throughLink);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    TempTree tree;
    tree.folder("locked");
    tree.file("locked/s.ini", old, fileMode);
    tree.folder("app");
    if (throughLink) tree.symlink("app/link.ini", "../locked/s.ini");
    // The folder is locked to 0555 only after its file exists, so from here on no new entry, such
    // as a temporary file, can be made beside s.ini.
    QCOMPARE(::chmod(QFile::encodeName(tree.filePath("locked")).constData(), 0555), 0);
    const QString file = tree.filePath("locked/s.ini");
    // The inode is taken before the save. An equal inode afterwards shows the same file was
    // written, rather than a new one put in its place.
    const ino_t inode = inodeOf(file);

    const bool saved =
        PosixSettingsFile().replace(tree.filePath(throughLink ? "app/link.ini" : "locked/s.ini"), text);
    QCOMPARE(saved, !expected.isEmpty());
    // The file must hold the expected text when saved, or the untouched old text when refused.
    QCOMPARE(tree.content("locked/s.ini"), saved ? expected : old);
    QCOMPARE(inodeOf(file), inode);
    QCOMPARE(modeOf(file), mode_t(fileMode));
    QCOMPARE(tree.entries("locked"), QByteArrayList{"s.ini"});
    if (throughLink) QVERIFY(isLink(tree.filePath("app/link.ini")));
    // The values read back are the text's: the padding is blank.
    if (saved)
        QCOMPARE(IniFile(tree.content("locked/s.ini")).value("Log", "k", "-"),
                 IniFile(text).value("Log", "k", "-"));
}

// The user's configuration folder, missing on a fresh account, is made at the first save, private to the
// user; any other missing folder still fails the save.
void TestPosixSettingsFile::saveCreatesTheAllowedFolder() {
    TempTree tree;
    const QString folder = tree.filePath("config/selvora");
    PosixSettingsFile settings;
    settings.allowCreatingFolder(folder);
    // The path outside the allowed folder fails because its folder, other, does not exist and is
    // not made.
    QVERIFY(!settings.replace(tree.filePath("other/s.ini"), "[Log]\n"));
    QVERIFY(settings.replace(folder + "/selvora.ini", "[Log]\nk=1\n"));
    QCOMPARE(tree.content("config/selvora/selvora.ini"), QByteArray("[Log]\nk=1\n"));
    // Both the allowed folder and config above it, which was missing too, are made with mode 0700.
    QCOMPARE(modeOf(folder), mode_t(0700));
    QCOMPARE(modeOf(tree.filePath("config")), mode_t(0700));
    // Only config appears at the tree's top, so the refused save created no other folder.
    QCOMPARE(tree.entries(), QByteArrayList{"config"});
}

QTEST_GUILESS_MAIN(TestPosixSettingsFile)
#include "tst_PosixSettingsFile.moc"
