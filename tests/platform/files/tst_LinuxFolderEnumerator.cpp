/*
 * Exercises LinuxFolderEnumerator::firstTaken, LinuxFolderEnumerator::isFolder and
 * LinuxFileAttributes::ofPath against real entries that TempTree creates in a temporary folder.
 * Each data-driven case builds files, folders, links, fifos or sockets, lists the folder through a
 * filter and a limit, and compares the taken entries' bytes, texts, attributes and order with the
 * expected values. Expected orders come from referenceBefore and naturalBefore, which rank names
 * without the enumerator, and inCoreOrder checks each result against EntryOrderRules as well.
 * Listings of a non-root folder expect ".." first unless the filter refuses it or the limit is
 * zero.
 */
#include "TempTree.h"
#include "core/browser/MainState.h"
#include "core/rules/EntryOrder.h"
#include "platform/files/LinuxFileAttributes.h"
#include "platform/files/LinuxFolderEnumerator.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <climits>

using namespace FileAttributes;

namespace {

// Filter that accepts every entry, so only the limit bounds the list.
bool takeAll(const EnumeratedEntry&) {
    return true;
}

// Keeps the raw name bytes in delivered order, so one QCOMPARE checks both the order and the exact
// bytes, whatever they decode to.
QByteArrayList bytesOf(const QList<EnumeratedEntry>& entries) {
    QByteArrayList bytes;
    for (const EnumeratedEntry& entry : entries)
        bytes.append(entry.nameBytes);
    return bytes;
}

// Linear search by exact bytes. The pointer points into entries and stays valid only while that
// list is unchanged; nullptr means no entry matched.
const EnumeratedEntry* find(const QList<EnumeratedEntry>& entries, const QByteArray& nameBytes) {
    const auto it = std::find_if(entries.cbegin(), entries.cend(),
                                 [&](const EnumeratedEntry& e) { return e.nameBytes == nameBytes; });
    return it == entries.cend() ? nullptr : &*it;
}

// The order written out independently of the enumerator: every UTF-16 code unit upper-cased on its own
// with QChar::toUpper, compared as numbers; names with equal results by their bytes.
bool referenceBefore(const QByteArray& a, const QByteArray& b) {
    // Decoding uses QFile::decodeName, the same conversion bestOfManyNames checks each entry's
    // text against, so a name with invalid bytes ranks by what it decodes to.
    const auto upper = [](const QByteArray& bytes) {
        std::vector<char16_t> units;
        for (QChar c : QFile::decodeName(bytes))
            units.push_back(c.toUpper().unicode());
        return units;
    };
    const std::vector<char16_t> ua = upper(a);
    const std::vector<char16_t> ub = upper(b);
    // Texts decide first, then unsigned bytes. Example: "a" and "A" both become {A}, so the bytes
    // decide and 'A' (0x41) comes before 'a' (0x61), as in the "case folded" row.
    if (ua != ub) return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
    // The lambda compares bytes as unsigned, so bytes from 0x80 up rank after ASCII instead of
    // before it as signed char values would.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return uchar(x) < uchar(y); });
}

// Natural order by the core's rule; names it finds equal in the order above.
bool naturalBefore(const QByteArray& a, const QByteArray& b) {
    // Only a zero from the core rule falls back, so the reference order settles just the ties that
    // the natural rule leaves.
    if (const int natural =
            EntryOrderRules::compare(QFile::decodeName(a), QFile::decodeName(b), EntryOrder::Natural))
        return natural < 0;
    return referenceBefore(a, b);
}

// Whether the entries, ".." aside, come in the core's order of their texts, equal texts by their bytes: the
// enumerator ranks most names on their bytes in the read buffer, and must agree with the rule on texts.
bool inCoreOrder(const QList<EnumeratedEntry>& entries, EntryOrder order) {
    // Texts are compared by the requested order; only texts it finds equal fall to compareBytes on
    // std::string copies of the bytes.
    const auto before = [order](const EnumeratedEntry& a, const EnumeratedEntry& b) {
        if (const int byText = EntryOrderRules::compare(a.name, b.name, order)) return byText < 0;
        return EntryOrderRules::compareBytes(a.nameBytes.toStdString(), b.nameBytes.toStdString()) < 0;
    };
    // ".." is set aside because it leads regardless of its text; an empty list counts as sorted.
    const bool parentFirst = !entries.isEmpty() && entries.first().nameBytes == "..";
    return std::is_sorted(entries.cbegin() + (parentFirst ? 1 : 0), entries.cend(), before);
}

// Entries most cases can point at.
void makeFixtures(TempTree& tree) {
    // These names, with "..", make up the fixtures list in opening_data. the-ro-file has mode 0444
    // for the link-to-read-only case, the-link and to-file point at a folder and a file, and
    // broken points at a name that is never created.
    tree.file("the-file");
    tree.file("the-ro-file", {}, 0444);
    tree.folder("the-folder");
    tree.symlink("the-link", "the-folder");
    tree.symlink("to-file", "the-file");
    tree.symlink("broken", "missing");
}

// Patterns holding %1 get the temporary folder's path; others, such as "/" or an empty string,
// pass through unchanged. A pattern with a NUL after %1 is still expanded.
QString expandPath(const QString& pattern, const TempTree& tree) {
    return pattern.contains(QLatin1String("%1")) ? pattern.arg(tree.path()) : pattern;
}

// None creates nothing, for entries that exist anyway such as ".." or that must stay missing. Rows
// carry Kind values as int.
enum Kind { None, File, ReadOnlyFile, Folder, Fifo, Socket, Link };

// mode applies only to File and Folder; ReadOnlyFile always uses 0444, Link uses target, and None
// or unknown values create nothing.
void make(TempTree& tree, int kind, const QByteArray& name, const QByteArray& target, int mode = 0644) {
    switch (kind) {
    case File:
        tree.file(name, {}, mode);
        break;
    case ReadOnlyFile:
        tree.file(name, {}, 0444);
        break;
    case Folder:
        tree.folder(name, mode);
        break;
    case Fifo:
        tree.fifo(name);
        break;
    case Socket:
        tree.socket(name);
        break;
    case Link:
        tree.symlink(name, target);
        break;
    default:
        break;
    }
}

} // namespace

// Each behaviour has a _data slot, which QTest runs first to build the rows, and a test slot that
// runs once per row.
class tst_LinuxFolderEnumerator : public QObject {
    Q_OBJECT

  private slots:
    void deliveryOrder_data();
    void deliveryOrder();
    void nameText_data();
    void nameText();
    void bestOfManyNames_data();
    void bestOfManyNames();
    void closeNamesAtTheLimit_data();
    void closeNamesAtTheLimit();
    void limitCountsTakenEntriesOnly_data();
    void limitCountsTakenEntriesOnly();
    void attributes_data();
    void attributes();
    void attributesOfPath_data();
    void attributesOfPath();
    void rootListsNoParent_data();
    void rootListsNoParent();
    void opening_data();
    void opening();
    void isFolder_data();
    void isFolder();
};

// Each row names the files to create and the full expected listing. Example, "hidden names rank by
// their dot": '.' (0x2E) is below 'A' (0x41), 'C' (0x43), '_' (0x5F) and '~' (0x7E) after
// upper-casing, giving .b, a, c, _c, ~d.
void tst_LinuxFolderEnumerator::deliveryOrder_data() {
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("parent before punctuation")
        << QByteArrayList{" a", "!x", "-x", "#1", "(a"} << QByteArrayList{"..", " a", "!x", "#1", "(a", "-x"};
    // "ab" becomes "AB" and "a_" stays "A_"; 'B' (0x42) is below '_' (0x5F), so "ab" comes first,
    // while "A" and "a" tie and split by bytes.
    QTest::newRow("case folded, ties by bytes") << QByteArrayList{"b", "B", "a_", "ab", "A", "a"}
                                                << QByteArrayList{"..", "A", "a", "ab", "a_", "B", "b"};
    QTest::newRow("hidden names rank by their dot")
        << QByteArrayList{"~d", "_c", "c", "a", ".b"} << QByteArrayList{"..", ".b", "a", "c", "_c", "~d"};
    // "a" is a prefix of both extended names, so it leads; '.' (0x2E) is below 'B', so both ".mp4"
    // names precede "ab", and they tie in text and split by bytes, upper case first.
    QTest::newRow("extension dot before letters")
        << QByteArrayList{"ab", "a.mp4", "A.MP4", "a"} << QByteArrayList{"..", "a", "A.MP4", "a.mp4", "ab"};
    // QChar::toUpper maps one unit to one unit, so ß stays a single unit above the ASCII letters
    // and ranks after "SZ" instead of folding to "SS".
    QTest::newRow("sharp s stays itself")
        << QByteArrayList{"ß", "ss", "SS", "st", "SZ"} << QByteArrayList{"..", "SS", "ss", "st", "SZ", "ß"};
    QTest::newRow("upper case beyond ASCII")
        << QByteArrayList{"ÿ", "Ā", "é", "É", "z", "f"} << QByteArrayList{"..", "f", "z", "É", "é", "Ā", "ÿ"};
    // Dotless ı upper-cases to 'I', tying with "i", which wins on bytes; long ſ upper-cases to
    // 'S', so "ſa" reads as "SA" and precedes "sb".
    QTest::newRow("non-ASCII upper-casing to ASCII") << QByteArrayList{"sb", "ſa", "j", "ı", "i", "h"}
                                                     << QByteArrayList{"..", "h", "i", "ı", "j", "ſa", "sb"};
    // UTF-8 bytes would put U+E000 and U+FF21 before U+1F600; its surrogates D83D DE00 come first in UTF-16.
    QTest::newRow("supplementary characters by their surrogates")
        << QByteArrayList{"\xEF\xBC\xA1", "\xEE\x80\x80", "\xF0\x9F\x98\x80", "\xED\x9F\xBF"}
        << QByteArrayList{"..", "\xED\x9F\xBF", "\xF0\x9F\x98\x80", "\xEE\x80\x80", "\xEF\xBC\xA1"};
    // A name with invalid bytes ranks by the replacement character it decodes to, not by its raw
    // bytes; a tie with a valid name of the same text falls to the bytes.
    QTest::newRow("invalid bytes rank by their replacement")
        << QByteArrayList{"\xEF\xBF\xBE", "\xFF", "\xEF\xBF\xBD", "z"}
        << QByteArrayList{"..", "z", "\xEF\xBF\xBD", "\xFF", "\xEF\xBF\xBE"};
    // By nameText's rows the encoded surrogate decodes to three replacement characters, so it
    // ranks after the name of two and before the name whose single character is higher.
    QTest::newRow("encoded surrogate is invalid")
        << QByteArrayList{"\xEF\xBF\xBE", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"}
        << QByteArrayList{"..", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xED\xA0\x80", "\xEF\xBF\xBE"};
    // After the shared "ab" the units decide: Z is below the upper-cased accented letter, which is
    // below the replacement character; the two invalid tails tie as replacement characters and
    // split by bytes, 0xC3 before 0xFF.
    QTest::newRow("invalid byte after a common prefix")
        << QByteArrayList{"ab\xFF", "ab\xC3", "abz", "ab\xC3\xA9", "AB"}
        << QByteArrayList{"..", "AB", "abz", "ab\xC3\xA9", "ab\xC3", "ab\xFF"};
}

// One run checks the exact listing, agreement with the core's Name rule, and the table against
// referenceBefore past its leading "..".
void tst_LinuxFolderEnumerator::deliveryOrder() {
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArrayList, expected);
    TempTree tree;
    for (const QByteArray& name : names)
        tree.file(name);

    LinuxFolderEnumerator enumerator;
    QList<EnumeratedEntry> taken;
    // firstTaken returns whether the folder opened and fills taken in delivered order.
    QVERIFY(enumerator.firstTaken(tree.path(), takeAll, Limits::kGridRows, taken));
    QCOMPARE(bytesOf(taken), expected);
    QVERIFY(inCoreOrder(taken, EntryOrder::Name));
    // The table itself must agree with the order as written out in referenceBefore.
    QVERIFY(std::is_sorted(expected.cbegin() + 1, expected.cend(), referenceBefore));
}

// roundTrips marks names whose text encodes back to the original bytes; rows with invalid bytes
// get replacement characters, so encoding their text gives other bytes.
void tst_LinuxFolderEnumerator::nameText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("roundTrips");

    QTest::newRow("blank inside") << QByteArray("a b.mp4") << QStringLiteral("a b.mp4") << true;
    QTest::newRow("leading blank") << QByteArray(" lead.mp4") << QStringLiteral(" lead.mp4") << true;
    QTest::newRow("trailing blank") << QByteArray("trail ") << QStringLiteral("trail ") << true;
    QTest::newRow("leading dash") << QByteArray("-x.mp4") << QStringLiteral("-x.mp4") << true;
    QTest::newRow("option-like") << QByteArray("--help") << QStringLiteral("--help") << true;
    QTest::newRow("newline") << QByteArray("a\nb.mp4") << QStringLiteral("a\nb.mp4") << true;
    QTest::newRow("shell characters")
        << QByteArray("a\\*?'\"$.mp4") << QStringLiteral("a\\*?'\"$.mp4") << true;
    // 251 letters plus ".mp4" make 255 bytes, as do 85 kana of three UTF-8 bytes each.
    QTest::newRow("255 ASCII bytes") << QByteArray(251, 'n') + ".mp4"
                                     << QString(251, u'n') + QStringLiteral(".mp4") << true;
    QTest::newRow("255 bytes of kana")
        << QByteArray("あ").repeated(85) << QStringLiteral("あ").repeated(85) << true;
    QTest::newRow("supplementary character")
        << QByteArray("\xF0\x9F\x98\x80.mp4") << QString::fromUtf16(u"\U0001F600.mp4") << true;
    QTest::newRow("noncharacter") << QByteArray("\xEF\xBF\xBF") << QString(QChar(0xFFFF)) << true;
    QTest::newRow("leading byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                           "a.mp4")
                                             << QString(QChar(0xFEFF)) + QStringLiteral("a.mp4") << true;
    QTest::newRow("invalid lead byte")
        << QByteArray("\xFF.mp4") << QString::fromUtf16(u"\uFFFD.mp4") << false;
    // The lead byte is cut short by '(', which yields one replacement character and keeps the '('
    // itself.
    QTest::newRow("cut sequence") << QByteArray("a\xC3(.mp4") << QString::fromUtf16(u"a\uFFFD(.mp4") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << QString(3, QChar(0xFFFD)) << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QString(3, QChar(0xFFFD)) << false;
    QTest::newRow("overlong four bytes")
        << QByteArray("\xF0\x80\x80\xAF") << QString(4, QChar(0xFFFD)) << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QString(4, QChar(0xFFFD)) << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QString::fromUtf16(u"\uFFFD\uFFFD") << false;
}

// The folder holds one file, so the listing is ".." and that file at index 1.
void tst_LinuxFolderEnumerator::nameText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, roundTrips);
    TempTree tree;
    tree.file(bytes);

    LinuxFolderEnumerator enumerator;
    QList<EnumeratedEntry> taken;
    QVERIFY(enumerator.firstTaken(tree.path(), takeAll, Limits::kGridRows, taken));
    QCOMPARE(taken.size(), 2);
    QCOMPARE(taken[1].nameBytes, bytes);
    QCOMPARE(taken[1].name, text);
    // Opening or deleting builds the path from the text: a valid name must lead back to the same file.
    if (roundTrips) QCOMPARE(QFile::encodeName(taken[1].name), bytes);
}

// Each row gives the pieces that random names are glued from, the limit and the order. A limit of
// one takes only "..", and INT_MAX takes every accepted name.
void tst_LinuxFolderEnumerator::bestOfManyNames_data() {
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<int>("limit");
    QTest::addColumn<EntryOrder>("order");

    // Case, upper-casing beyond ASCII, surrogates, invalid bytes and shared prefixes.
    const QByteArrayList mixed = {"a",
                                  "B",
                                  "b",
                                  "_",
                                  " ",
                                  "-",
                                  ".",
                                  "0",
                                  "~",
                                  "é",
                                  "É",
                                  "ß",
                                  "ı",
                                  "ſ",
                                  "z",
                                  "\xFF",
                                  "\xC3",
                                  "\xF0\x9F\x98\x80",
                                  "\xEE\x80\x80",
                                  "\xEF\xBC\xA1",
                                  "clip",
                                  "CLIP"};
    // Names that meet the worst taken name at a replacement character, valid or not.
    const QByteArrayList replaced = {
        "a",           "-", "\xFF", "\xC3", "\xC3\xA9", "\xEF\xBF\xBD", "\xEF\xBF\xBF", "\xF0\x9F\x98\x80",
        "\xED\xA0\x80"};
    // Digit runs of every length with leading zeros, digits of other scripts, and what lies between them.
    const QByteArrayList numbered =
        mixed + QByteArrayList{"0",        "1", "2", "9", "10", "007", "00", "\xD9\xA3", "\xEF\xBC\x93",
                               "\xDC\x90", "x", "X", "e", " "};
    const EntryOrder name = EntryOrder::Name;
    const EntryOrder natural = EntryOrder::Natural;
    QTest::newRow("mixed, one") << mixed << 1 << name;
    QTest::newRow("mixed, two") << mixed << 2 << name;
    QTest::newRow("mixed, a few") << mixed << 37 << name;
    QTest::newRow("mixed, grid rows") << mixed << Limits::kGridRows << name;
    QTest::newRow("mixed, more than the folder holds") << mixed << INT_MAX << name;
    QTest::newRow("replacement characters, a few") << replaced << 37 << name;
    QTest::newRow("replacement characters, grid rows") << replaced << Limits::kGridRows << name;
    QTest::newRow("natural, numbered, one") << numbered << 1 << natural;
    QTest::newRow("natural, numbered, a few") << numbered << 37 << natural;
    QTest::newRow("natural, numbered, grid rows") << numbered << Limits::kGridRows << natural;
    QTest::newRow("natural, numbered, all") << numbered << INT_MAX << natural;
    QTest::newRow("natural, replacement characters")
        << replaced + QByteArrayList{"1", "01", "10"} << 37 << natural;
}

// Many names in the kernel's own order against a plain sort of all of them.
void tst_LinuxFolderEnumerator::bestOfManyNames() {
    QFETCH(QByteArrayList, pieces);
    QFETCH(int, limit);
    QFETCH(EntryOrder, order);
    // A fixed seed makes the same names every run, so a failure repeats.
    QRandomGenerator random(20240611);
    QSet<QByteArray> names;
    // The set drops duplicates, so the loop runs until 1500 distinct names exist; "." and ".." can
    // be glued from the "." piece and are skipped because they would clash with the folder's own
    // entries.
    while (names.size() < 1500) {
        QByteArray name;
        // Each name joins one to six pieces.
        const int count = 1 + random.bounded(6);
        for (int i = 0; i < count; ++i)
            name += pieces[random.bounded(int(pieces.size()))];
        if (name != "." && name != "..") names.insert(name);
    }
    TempTree tree;
    QByteArrayList accepted;
    for (const QByteArray& name : names) {
        tree.file(name);
        // accepted mirrors the takes filter below, which refuses every name holding '-'.
        if (!name.contains('-')) accepted.append(name);
    }
    std::sort(accepted.begin(), accepted.end(),
              order == EntryOrder::Natural ? naturalBefore : referenceBefore);
    // ".." goes in before the cut, so it uses one place of the limit.
    accepted.prepend("..");
    // mid with INT_MAX returns the whole list.
    const QByteArrayList expected = accepted.mid(0, limit);

    // Counts how often the filter sees "."; the enumerator must drop "." before asking the filter.
    int askedAboutDot = 0;
    const auto takes = [&](const EnumeratedEntry& entry) {
        askedAboutDot += entry.nameBytes == ".";
        return !entry.nameBytes.contains('-');
    };
    LinuxFolderEnumerator enumerator;
    QList<EnumeratedEntry> taken;
    QVERIFY(enumerator.firstTaken(tree.path(), takes, limit, taken, order));
    QCOMPARE(bytesOf(taken), expected);
    QVERIFY(inCoreOrder(taken, order));
    QCOMPARE(askedAboutDot, 0);
    // Every text must be exactly QFile::decodeName of its bytes.
    for (const EnumeratedEntry& entry : taken)
        QCOMPARE(entry.name, QFile::decodeName(entry.nameBytes));
}

// Three sets of names that sort close together, each with a limit far below its size.
void tst_LinuxFolderEnumerator::closeNamesAtTheLimit_data() {
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<int>("limit");

    QByteArrayList cases;
    // Bit i of variant upper-cases letter i, so the 64 variants cover every case mix of six
    // letters; variant 5 sets bits 0 and 2 and gives "AbCdef".
    for (int variant = 0; variant < 64; ++variant) {
        QByteArray name = "abcdef";
        for (int i = 0; i < name.size(); ++i)
            if (variant & (1 << i)) name[i] = char(name[i] - ('a' - 'A'));
        cases.append(name);
    }
    // Each lone byte from 0x80 to 0xFF is invalid UTF-8 and decodes to one replacement character,
    // the same text as the first name, so all these names tie in text and split by bytes.
    QByteArrayList replaced{"\xEF\xBF\xBD"};
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        replaced.append(QByteArray(1, char(byte)));

    // After folding, "a" is a prefix of every "A<number>" name, so a limit of two gives ".." and
    // "a".
    QByteArrayList prefix{"a"};
    for (int i = 0; i < 50; ++i)
        prefix.append("A" + QByteArray::number(i));

    // A limit of 11 takes ".." and ten names.
    QTest::newRow("one name in many cases") << cases << 11;
    QTest::newRow("lower-case prefix of upper-case names") << prefix << 2;
    QTest::newRow("one replacement character from many bytes") << replaced << 11;
}

// Names that differ only in their case, their invalid bytes or their length: the kernel reads the best of
// them long after the taken list is full, so each must beat the worst taken name on the right grounds.
void tst_LinuxFolderEnumerator::closeNamesAtTheLimit() {
    QFETCH(QByteArrayList, names);
    QFETCH(int, limit);
    TempTree tree;
    for (const QByteArray& name : names)
        tree.file(name);
    // The expected listing is the reference order with ".." in front.
    std::sort(names.begin(), names.end(), referenceBefore);
    names.prepend("..");

    LinuxFolderEnumerator enumerator;
    QList<EnumeratedEntry> taken;
    QVERIFY(enumerator.firstTaken(tree.path(), takeAll, limit, taken));
    QCOMPARE(bytesOf(taken), names.mid(0, limit));
}

// listed and unlisted count the .mp4 and .txt files, takesParent decides whether the filter
// accepts "..", and the expect columns give the listing that should result.
void tst_LinuxFolderEnumerator::limitCountsTakenEntriesOnly_data() {
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("unlisted");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("takesParent");
    QTest::addColumn<bool>("expectParent");
    QTest::addColumn<int>("expectListed");

    // With 350 listed and a limit of 300, ".." uses one place, leaving n000.mp4 to n298.mp4, 299
    // names.
    QTest::newRow("350 listed") << 350 << 100 << 300 << true << true << 299;
    QTest::newRow("exactly 300 with the parent") << 299 << 100 << 300 << true << true << 299;
    QTest::newRow("parent refused frees its place") << 350 << 100 << 300 << false << false << 300;
    QTest::newRow("fewer than the limit") << 10 << 500 << 300 << true << true << 10;
    // A limit of one is used up by "..", and a limit of zero takes nothing, not even "..".
    QTest::newRow("limit one is the parent") << 50 << 0 << 1 << true << true << 0;
    QTest::newRow("limit one without the parent") << 50 << 10 << 1 << false << false << 1;
    QTest::newRow("limit zero") << 50 << 0 << 0 << true << false << 0;
}

// Zero-padding to three digits makes byte order match numeric order, so the first expectListed
// .mp4 names are n000 onward.
void tst_LinuxFolderEnumerator::limitCountsTakenEntriesOnly() {
    QFETCH(int, listed);
    QFETCH(int, unlisted);
    QFETCH(int, limit);
    QFETCH(bool, takesParent);
    QFETCH(bool, expectParent);
    QFETCH(int, expectListed);
    TempTree tree;
    // Unlisted names rank among the listed ones, so a filter that counted them would cut the list short.
    for (int i = 0; i < listed; ++i)
        tree.file(QByteArray::number(i).rightJustified(3, '0').prepend("n") + ".mp4");
    for (int i = 0; i < unlisted; ++i)
        tree.file(QByteArray::number(i).rightJustified(3, '0').prepend("n") + ".txt");

    const auto takes = [&](const EnumeratedEntry& entry) {
        // ".." is judged by takesParent alone, every other entry by its .mp4 suffix.
        if (entry.name == u"..") return takesParent;
        return entry.name.endsWith(u".mp4");
    };
    LinuxFolderEnumerator enumerator;
    QList<EnumeratedEntry> taken;
    QVERIFY(enumerator.firstTaken(tree.path(), takes, limit, taken));

    QByteArrayList expected;
    if (expectParent) expected.append("..");
    for (int i = 0; i < expectListed; ++i)
        expected.append(QByteArray::number(i).rightJustified(3, '0').prepend("n") + ".mp4");
    QCOMPARE(bytesOf(taken), expected);
}

// expected holds FileAttributes bits as a listing reports them: no kReadOnly, kHidden from a
// leading dot, kDirectory for folders and for links that resolve to one, kSystem for fifos,
// sockets, devices and links that do not resolve.
void tst_LinuxFolderEnumerator::attributes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<quint32>("expected");

    QTest::newRow("regular file") << QByteArray("clip.mp4") << int(File) << QByteArray() << 0u;
    QTest::newRow("read-only file, not marked in a listing")
        << QByteArray("ro.mp4") << int(ReadOnlyFile) << QByteArray() << 0u;
    QTest::newRow("folder") << QByteArray("sub") << int(Folder) << QByteArray() << kDirectory;
    // None creates nothing; ".." appears in the temporary folder's listing anyway.
    QTest::newRow("parent") << QByteArray("..") << int(None) << QByteArray() << kDirectory;
    QTest::newRow("hidden file") << QByteArray(".clip.mp4") << int(File) << QByteArray() << kHidden;
    QTest::newRow("hidden folder") << QByteArray(".config") << int(Folder) << QByteArray()
                                   << (kHidden | kDirectory);
    QTest::newRow("fifo") << QByteArray("pipe.mp4") << int(Fifo) << QByteArray() << kSystem;
    QTest::newRow("socket") << QByteArray("sock.mp4") << int(Socket) << QByteArray() << kSystem;
    QTest::newRow("link to folder") << QByteArray("to-folder") << int(Link) << QByteArray("the-folder")
                                    << kDirectory;
    QTest::newRow("link to file") << QByteArray("to.mp4") << int(Link) << QByteArray("the-file") << 0u;
    QTest::newRow("absolute link to root")
        << QByteArray("to-root") << int(Link) << QByteArray("/") << kDirectory;
    // The chain resolves through the-link from makeFixtures to the-folder.
    QTest::newRow("link to a link to a folder")
        << QByteArray("chain") << int(Link) << QByteArray("the-link") << kDirectory;
    QTest::newRow("hidden link to folder")
        << QByteArray(".dots") << int(Link) << QByteArray("the-folder") << (kHidden | kDirectory);
    QTest::newRow("broken link") << QByteArray("gone.mp4") << int(Link) << QByteArray("missing.mp4")
                                 << kSystem;
    QTest::newRow("link loop") << QByteArray("loop.mp4") << int(Link) << QByteArray("loop.mp4") << kSystem;
    QTest::newRow("link through a file")
        << QByteArray("through.mp4") << int(Link) << QByteArray("the-file/x.mp4") << kSystem;
    QTest::newRow("link to a device")
        << QByteArray("null.mp4") << int(Link) << QByteArray("/dev/null") << kSystem;
}

// Fixtures come first so link targets such as the-folder and the-file exist before the case's
// entry is made.
void tst_LinuxFolderEnumerator::attributes() {
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QFETCH(QByteArray, target);
    QFETCH(quint32, expected);
    TempTree tree;
    makeFixtures(tree);
    make(tree, kind, name, target);

    LinuxFolderEnumerator enumerator;
    QList<EnumeratedEntry> taken;
    QVERIFY(enumerator.firstTaken(tree.path(), takeAll, Limits::kGridRows, taken));
    // The entry is found by its bytes, so a missing entry fails the QVERIFY below instead of being
    // dereferenced.
    const EnumeratedEntry* entry = find(taken, name);
    QVERIFY(entry);
    QCOMPARE(entry->attributes, expected);
    // The same entry looked up by its path differs at most by the read-only bit.
    if (name != "..") {
        const std::optional<quint32> byPath = LinuxFileAttributes::ofPath(tree.pathBytes() + '/' + name);
        QVERIFY(byPath);
        // Masking kReadOnly leaves only the bits both lookups must share.
        QCOMPARE(*byPath & ~kReadOnly, expected);
    }
}

// expected is an int so that none (-1) can mark a path for which ofPath returns no value.
void tst_LinuxFolderEnumerator::attributesOfPath_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("expected");

    const int none = -1;
    QTest::newRow("writable file") << QByteArray("a.mp4") << int(File) << 0644 << QByteArray() << 0;
    QTest::newRow("read-only file") << QByteArray("a.mp4") << int(File) << 0444 << QByteArray()
                                    << int(kReadOnly);
    // kReadOnly follows the owner's write bit alone: 0200 is writable, while 0577, with write for
    // the group and others only, is read-only.
    QTest::newRow("owner may only write") << QByteArray("a.mp4") << int(File) << 0200 << QByteArray() << 0;
    QTest::newRow("only others may write")
        << QByteArray("a.mp4") << int(File) << 0577 << QByteArray() << int(kReadOnly);
    QTest::newRow("no permission at all")
        << QByteArray("a.mp4") << int(File) << 0 << QByteArray() << int(kReadOnly);
    QTest::newRow("folder") << QByteArray("sub") << int(Folder) << 0755 << QByteArray() << int(kDirectory);
    QTest::newRow("read-only folder")
        << QByteArray("sub") << int(Folder) << 0555 << QByteArray() << int(kDirectory | kReadOnly);
    QTest::newRow("hidden read-only file")
        << QByteArray(".a.mp4") << int(File) << 0444 << QByteArray() << int(kHidden | kReadOnly);
    // Links take their target's bits, so a link made with mode 0 reads as the read-only or
    // writable file it points at.
    QTest::newRow("link to read-only file")
        << QByteArray("to.mp4") << int(Link) << 0 << QByteArray("the-ro-file") << int(kReadOnly);
    QTest::newRow("link to writable file")
        << QByteArray("to.mp4") << int(Link) << 0 << QByteArray("the-file") << 0;
    QTest::newRow("broken link") << QByteArray("to.mp4") << int(Link) << 0 << QByteArray("missing")
                                 << int(kSystem);
    QTest::newRow("fifo") << QByteArray("p.mp4") << int(Fifo) << 0 << QByteArray() << int(kSystem);
    QTest::newRow("missing") << QByteArray("missing.mp4") << int(None) << 0 << QByteArray() << none;
    // The 10 bytes hold a NUL; cut there, the path would name the-file, so the expected result is
    // no value.
    QTest::newRow("embedded NUL") << QByteArray("the-file\0x", 10) << int(None) << 0 << QByteArray() << none;
}

// The presence of a value must match expected >= 0, and a present value must equal its bits
// exactly.
void tst_LinuxFolderEnumerator::attributesOfPath() {
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(QByteArray, target);
    QFETCH(int, expected);
    TempTree tree;
    makeFixtures(tree);
    make(tree, kind, name, target, mode);

    const std::optional<quint32> attributes = LinuxFileAttributes::ofPath(tree.pathBytes() + '/' + name);
    QCOMPARE(attributes.has_value(), expected >= 0);
    if (attributes) QCOMPARE(*attributes, quint32(expected));
}

// Three spellings of the root folder.
void tst_LinuxFolderEnumerator::rootListsNoParent_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("root") << QStringLiteral("/");
    QTest::newRow("root with a doubled separator") << QStringLiteral("//");
    QTest::newRow("root through a step") << QStringLiteral("/./");
}

// INT_MAX takes the whole root listing; it must hold neither ".." nor ".", and finding "tmp" shows
// the root itself was read.
void tst_LinuxFolderEnumerator::rootListsNoParent() {
    QFETCH(QString, path);
    LinuxFolderEnumerator enumerator;
    QList<EnumeratedEntry> taken;
    QVERIFY(enumerator.firstTaken(path, takeAll, INT_MAX, taken));
    QVERIFY(!taken.isEmpty());
    QVERIFY(!find(taken, ".."));
    QVERIFY(!find(taken, "."));
    QVERIFY(find(taken, "tmp"));
}

// The fixtures list is the listing's expected order. The link resolves to the empty the-folder, so
// it lists only "..", and every row that fails to open expects an empty list.
void tst_LinuxFolderEnumerator::opening_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QByteArrayList>("expected");

    const QByteArrayList fixtures{"..",       "broken",      "the-file", "the-folder",
                                  "the-link", "the-ro-file", "to-file"};
    QTest::newRow("folder") << QStringLiteral("%1") << true << fixtures;
    QTest::newRow("trailing separator") << QStringLiteral("%1/") << true << fixtures;
    QTest::newRow("doubled separator") << QStringLiteral("%1//") << true << fixtures;
    QTest::newRow("link to folder") << QStringLiteral("%1/the-link//") << true << QByteArrayList{".."};
    QTest::newRow("missing folder") << QStringLiteral("%1/missing") << false << QByteArrayList();
    QTest::newRow("file") << QStringLiteral("%1/the-file") << false << QByteArrayList();
    QTest::newRow("file with a separator") << QStringLiteral("%1/the-file/") << false << QByteArrayList();
    QTest::newRow("link to file") << QStringLiteral("%1/to-file") << false << QByteArrayList();
    QTest::newRow("broken link") << QStringLiteral("%1/broken") << false << QByteArrayList();
    QTest::newRow("empty") << QString() << false << QByteArrayList();
    // Cut at the NUL, the path would name the fixture folder itself.
    QTest::newRow("embedded NUL") << QStringLiteral("%1") + QChar(0) + QLatin1Char('x') << false
                                  << QByteArrayList();
}

// taken starts with a stale entry, so each row shows that firstTaken leaves no old entries,
// whether it opens the path or fails.
void tst_LinuxFolderEnumerator::opening() {
    QFETCH(QString, path);
    QFETCH(bool, opens);
    QFETCH(QByteArrayList, expected);
    TempTree tree;
    makeFixtures(tree);

    LinuxFolderEnumerator enumerator;
    QList<EnumeratedEntry> taken{{QStringLiteral("stale"), QByteArrayLiteral("stale"), 0}};
    // The return value must say whether the path opened as a folder.
    QCOMPARE(enumerator.firstTaken(expandPath(path, tree), takeAll, Limits::kGridRows, taken), opens);
    QCOMPARE(bytesOf(taken), expected);
}

// Links to folders count as folders, even with a separator; files, broken links, missing paths,
// the empty string and a path with a NUL do not.
void tst_LinuxFolderEnumerator::isFolder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("expected");

    QTest::newRow("folder") << QStringLiteral("%1") << true;
    QTest::newRow("trailing separator") << QStringLiteral("%1/") << true;
    QTest::newRow("doubled separator") << QStringLiteral("%1//") << true;
    QTest::newRow("sub-folder, doubled separator") << QStringLiteral("%1/the-folder//") << true;
    QTest::newRow("link to folder") << QStringLiteral("%1/the-link") << true;
    QTest::newRow("link to folder, separator") << QStringLiteral("%1/the-link/") << true;
    QTest::newRow("root") << QStringLiteral("/") << true;
    QTest::newRow("root, doubled separator") << QStringLiteral("//") << true;
    QTest::newRow("file") << QStringLiteral("%1/the-file") << false;
    QTest::newRow("file, separator") << QStringLiteral("%1/the-file/") << false;
    QTest::newRow("link to file") << QStringLiteral("%1/to-file") << false;
    QTest::newRow("broken link") << QStringLiteral("%1/broken") << false;
    QTest::newRow("missing") << QStringLiteral("%1/missing") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("embedded NUL") << QStringLiteral("%1") + QChar(0) + QLatin1Char('x') << false;
}

void tst_LinuxFolderEnumerator::isFolder() {
    QFETCH(QString, path);
    QFETCH(bool, expected);
    TempTree tree;
    makeFixtures(tree);

    LinuxFolderEnumerator enumerator;
    QCOMPARE(enumerator.isFolder(expandPath(path, tree)), expected);
}

// Runs every slot in a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_LinuxFolderEnumerator)
#include "tst_LinuxFolderEnumerator.moc"
