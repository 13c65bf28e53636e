/*
 * Tests IniFile, which parses raw bytes into sections of keys and writes values back. read covers
 * the lookup rules: case-insensitive names, trimming, stripping one pair of quotes, comments,
 * duplicates where the first wins, line ends, a BOM and bytes that are not valid UTF-8.
 * longValuesAreCut pins the read limit at 2047 code units without splitting a surrogate pair.
 * write compares the exact bytes after setValue, showing that untouched bytes and line endings
 * survive. writtenValueReadsBack checks that a written value reads back the same, both at once and
 * after a new parse, and that line breaks in a value can never add lines.
 */
#include "core/settings/IniFile.h"

#include <QTest>

namespace {

QString repeated(QChar c, int count) {
    return QString(count, c);
}

// Bytes of a literal that may hold NULs.
template <std::size_t N> QByteArray raw(const char (&text)[N]) {
    // N - 1 drops the literal's terminating NUL; a plain QByteArray(const char*) would stop at the
    // first embedded NUL.
    return QByteArray(text, qsizetype(N - 1));
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

  private slots:
    void read_data();
    void read();
    void longValuesAreCut_data();
    void longValuesAreCut();
    void write_data();
    void write();
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
};

void TestIniFile::read_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // A sentinel default tells a missing key apart from one whose value is empty.
    const QString def = QStringLiteral("<default>");
    QTest::newRow("plain") << QByteArray("[Log]\na=1\n") << "Log"
                           << "a"
                           << "1";
    QTest::newRow("no final line break") << QByteArray("[Log]\na=1") << "Log"
                                         << "a"
                                         << "1";
    // Keys match regardless of case.
    QTest::newRow("key in other case") << QByteArray("[Log]\nCUR_Folder=x\n") << "Log"
                                       << "cur_folder"
                                       << "x";
    QTest::newRow("section in other case") << QByteArray("[sETTING]\nk=x\n") << "Setting"
                                           << "k"
                                           << "x";
    // Spaces and tabs are trimmed around the section name, the key and the value, while the blank
    // inside "a b" is kept.
    QTest::newRow("blanks around names and value") << QByteArray(" \t[ Log ] \n  k \t=  a b \t\n") << "Log"
                                                   << "k"
                                                   << "a b";
    QTest::newRow("quotes removed") << QByteArray("[Log]\nk=\"a b\"\n") << "Log"
                                    << "k"
                                    << "a b";
    // Trimming happens first, so the quotes end up outermost and come off, leaving " a " with its
    // inner blanks.
    QTest::newRow("blanks inside quotes kept") << QByteArray("[Log]\nk = \" a \" \n") << "Log"
                                               << "k"
                                               << " a ";
    // Only the outer pair is removed, so ""a"" reads as "a" with its quotes.
    QTest::newRow("only one pair of quotes removed") << QByteArray("[Log]\nk=\"\"a\"\"\n") << "Log"
                                                     << "k"
                                                     << "\"a\"";
    // A single quote cannot form a pair, so it stays as the value.
    QTest::newRow("lone quote kept") << QByteArray("[Log]\nk=\"\n") << "Log"
                                     << "k"
                                     << "\"";
    QTest::newRow("unbalanced quote kept") << QByteArray("[Log]\nk=\"abc\n") << "Log"
                                           << "k"
                                           << "\"abc";
    // Only the first '=' splits the key from the value.
    QTest::newRow("equals sign inside value") << QByteArray("[Log]\nk=a=b\n") << "Log"
                                              << "k"
                                              << "a=b";
    // An empty value returns an empty string, not the default.
    QTest::newRow("empty value is not the default") << QByteArray("[Log]\nk=\n") << "Log"
                                                    << "k" << QString();
    QTest::newRow("missing key") << QByteArray("[Log]\nother=1\n") << "Log"
                                 << "k" << def;
    QTest::newRow("missing section") << QByteArray("[Other]\nk=1\n") << "Log"
                                     << "k" << def;
    // The [Setting] header ends [Log], so k belongs to Setting.
    QTest::newRow("key of another section") << QByteArray("[Log]\n[Setting]\nk=1\n") << "Log"
                                            << "k" << def;
    // A key before any header belongs to no section.
    QTest::newRow("key before any section") << QByteArray("k=1\n[Log]\n") << "Log"
                                            << "k" << def;
    // Lines starting with ';' or '#' are comments, even after a blank.
    QTest::newRow("commented key") << QByteArray("[Log]\n;k=1\n# k=2\n") << "Log"
                                   << "k" << def;
    QTest::newRow("line without equals sign") << QByteArray("[Log]\nk\n") << "Log"
                                              << "k" << def;
    // The second spelling K differs only in case, so it is the same key, and the first value is
    // kept.
    QTest::newRow("duplicate key: first wins") << QByteArray("[Log]\nk=first\nK=second\n") << "Log"
                                               << "k"
                                               << "first";
    // The first [Log] holds k, so the later [log] copy is never consulted.
    QTest::newRow("duplicate section: first wins")
        << QByteArray("[Log]\nk=first\n[Setting]\nk=x\n[log]\nk=second\n") << "Log"
        << "k"
        << "first";
    // When the first copy lacks the key, a later copy of the same section still provides it.
    QTest::newRow("key only in second copy of a section")
        << QByteArray("[Log]\na=1\n[Setting]\n[Log]\nk=late\n") << "Log"
        << "k"
        << "late";
    // Text after the closing bracket is ignored, and the header still counts.
    QTest::newRow("text after section bracket") << QByteArray("[Log] ; comment\nk=1\n") << "Log"
                                                << "k"
                                                << "1";
    // Without a closing bracket the line is no header, so k=1 still belongs to Log.
    QTest::newRow("unclosed bracket is no section") << QByteArray("[Log]\n[Setting\nk=1\n") << "Log"
                                                    << "k"
                                                    << "1";
    QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF[Log]\nk=1\n") << "Log"
                         << "k"
                         << "1";
    QTest::newRow("CRLF") << QByteArray("[Log]\r\nk=1\r\nj=2\r\n") << "Log"
                          << "k"
                          << "1";
    // A lone CR ends a line, so j=2 is a line of its own.
    QTest::newRow("CR only") << QByteArray("[Log]\rk=1\rj=2\r") << "Log"
                             << "j"
                             << "2";
    QTest::newRow("UTF-8 value") << QByteArray("[Log]\nk=/home/ü/動画\n") << "Log"
                                 << "k" << QStringLiteral("/home/ü/動画");
    // Invalid sequences become U+FFFD, while valid characters around them, such as '(' and 'z',
    // are kept.
    QTest::newRow("invalid UTF-8 decoded with replacement")
        << QByteArray("[Log]\nk=a\xC3\x28z\xFF\n") << "Log"
        << "k" << QStringLiteral("a\uFFFD(z\uFFFD");
    // A bad byte in one key does not stop later lines from being read.
    QTest::newRow("invalid byte before equals sign") << QByteArray("[Log]\nbad\xE2=1\nk=2\n") << "Log"
                                                     << "k"
                                                     << "2";
    // A NUL inside a value is kept; raw() is needed so the literal is not cut at its first NUL.
    QTest::newRow("NUL bytes and garbage around")
        << raw("\x00\x01\xFF\xFE garbage\n[Log]\nk=1\x00x\n\x80\x80\n") << "Log"
        << "k" << QStringLiteral("1") + QChar(0) + QStringLiteral("x");
    // An empty file has no sections, so every lookup gives the default.
    QTest::newRow("empty file") << QByteArray() << "Log"
                                << "k" << def;
}

void TestIniFile::read() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(IniFile(file).value(section, key, QStringLiteral("<default>")), expected);
}

void TestIniFile::longValuesAreCut_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // The read limit is 2047 code units: 2047 stays whole and anything longer is cut to 2047.
    QTest::newRow("2047 stays") << repeated(u'a', 2047) << repeated(u'a', 2047);
    QTest::newRow("2048 cut") << repeated(u'a', 2048) << repeated(u'a', 2047);
    QTest::newRow("3000 cut") << repeated(u'b', 3000) << repeated(u'b', 2047);
    // The quotes are removed before the cut, so 3000 quoted units give 2047 units with no stray
    // quote.
    QTest::newRow("quoted 3000 cut") << u'"' + repeated(u'c', 3000) + u'"' << repeated(u'c', 2047);
    const QString pair = QStringLiteral("\U0001F600");
    // 2046 units plus the two-unit pair make 2048, and the cut at 2047 would split the pair, so
    // the whole pair goes.
    QTest::newRow("surrogate pair not split")
        << repeated(u'd', 2046) + pair + QStringLiteral("tail") << repeated(u'd', 2046);
    // 2045 units plus the pair fit exactly in 2047.
    QTest::newRow("surrogate pair that fits")
        << repeated(u'e', 2045) + pair + QStringLiteral("tail") << repeated(u'e', 2045) + pair;
}

void TestIniFile::longValuesAreCut() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The limit counts UTF-16 units after decoding: the smiley is four UTF-8 bytes but two code
    // units.
    const IniFile ini("[Log]\nk=" + value.toUtf8() + "\n");
    QCOMPARE(ini.value("Log", "k", QString()), expected);
}

void TestIniFile::write_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // An empty document gains the section header and the key, each ending in LF.
    QTest::newRow("empty document") << QByteArray() << "Log"
                                    << "k"
                                    << "v" << QByteArray("[Log]\nk=v\n");
    // The header spelling [LOG] and the text "  K = " before the value are kept; only the old
    // value, with its trailing blank, is replaced.
    QTest::newRow("replace keeps spelling and blanks")
        << QByteArray("; top\n[LOG]\n  K = old \n; end\n") << "Log"
        << "k"
        << "new" << QByteArray("; top\n[LOG]\n  K = new\n; end\n");
    QTest::newRow("replace empty value") << QByteArray("[Log]\nk=\nj=1\n") << "Log"
                                         << "k"
                                         << "v" << QByteArray("[Log]\nk=v\nj=1\n");
    // A new key goes after the section's last key line, ahead of the blank line and the comment
    // that precede [Setting].
    QTest::newRow("new key after last key of section")
        << QByteArray("[Log]\na=1\n; note\nb=2\n\n; about Setting\n[Setting]\nc=3\n") << "Log"
        << "k"
        << "v" << QByteArray("[Log]\na=1\n; note\nb=2\nk=v\n\n; about Setting\n[Setting]\nc=3\n");
    // A section with no keys gets the new key right after its header.
    QTest::newRow("new key in section without keys")
        << QByteArray("[Log]\n; nothing yet\n[Setting]\n") << "Log"
        << "k"
        << "v" << QByteArray("[Log]\nk=v\n; nothing yet\n[Setting]\n");
    QTest::newRow("new section at end") << QByteArray("[Log]\na=1\n") << "Setting"
                                        << "k"
                                        << "v" << QByteArray("[Log]\na=1\n[Setting]\nk=v\n");
    // A missing final line break is added before the new line.
    QTest::newRow("last line without line break") << QByteArray("[Log]\na=1") << "Log"
                                                  << "k"
                                                  << "v" << QByteArray("[Log]\na=1\nk=v\n");
    QTest::newRow("CRLF kept and followed") << QByteArray("[Log]\r\na=1\r\nk=old\r\n") << "Log"
                                            << "k"
                                            << "new" << QByteArray("[Log]\r\na=1\r\nk=new\r\n");
    // New lines take CRLF when the file uses it.
    QTest::newRow("CRLF for new lines") << QByteArray("[Log]\r\na=1\r\n") << "Setting"
                                        << "k"
                                        << "v" << QByteArray("[Log]\r\na=1\r\n[Setting]\r\nk=v\r\n");
    // The replaced line keeps its LF, and the CR-only last line keeps its CR.
    QTest::newRow("mixed endings of other lines kept") << QByteArray("[Log]\r\nk=old\nx=1\r") << "Log"
                                                       << "k"
                                                       << "new" << QByteArray("[Log]\r\nk=new\nx=1\r");
    // The lone CR makes "x" its own line; the inserted key line ends in CRLF, and the empty LF
    // line after it stays.
    QTest::newRow("CR file: empty LF line after a new key kept")
        << QByteArray("x\r[Log]\na=1\n\n[Setting]\n") << "Log"
        << "k"
        << "v" << QByteArray("x\r[Log]\na=1\nk=v\r\n\n[Setting]\n");
    // Only the first matching key in the first copy of the section is replaced; [log] k=3 is
    // untouched.
    QTest::newRow("duplicate key: first replaced") << QByteArray("[Log]\nk=1\nk=2\n[log]\nk=3\n") << "Log"
                                                   << "k"
                                                   << "v" << QByteArray("[Log]\nk=v\nk=2\n[log]\nk=3\n");
    QTest::newRow("key found in second copy of section")
        << QByteArray("[Log]\na=1\n[Setting]\n[Log]\nk=old\n") << "Log"
        << "k"
        << "v" << QByteArray("[Log]\na=1\n[Setting]\n[Log]\nk=v\n");
    // A new key goes into the first copy of the section, not the last.
    QTest::newRow("new key goes to first copy of section")
        << QByteArray("[Log]\na=1\n[Setting]\n[Log]\nb=2\n") << "Log"
        << "k"
        << "v" << QByteArray("[Log]\na=1\nk=v\n[Setting]\n[Log]\nb=2\n");
    QTest::newRow("BOM kept") << QByteArray("\xEF\xBB\xBF[Log]\nk=1\n") << "Log"
                              << "k"
                              << "2" << QByteArray("\xEF\xBB\xBF[Log]\nk=2\n");
    // The unreadable bytes are copied unchanged, and the new section follows with CRLF endings.
    QTest::newRow("garbage kept byte for byte")
        << raw("\x00\xFF\xC3\x28 x\r\n\x80\x00") << "Log"
        << "k"
        << "v" << raw("\x00\xFF\xC3\x28 x\r\n\x80\x00\r\n[Log]\r\nk=v\r\n");
    // Each CR and each LF becomes one space, so CR LF becomes two spaces.
    QTest::newRow("line break becomes space") << QByteArray("[Log]\nk=1\n") << "Log"
                                              << "k"
                                              << "a\nb\r\nc\rd" << QByteArray("[Log]\nk=a b  c d\n");
    // Blanks at either end are quoted so that trimming on read cannot lose them.
    QTest::newRow("blanks at ends quoted") << QByteArray("[Log]\nk=1\n") << "Log"
                                           << "k"
                                           << " a\t" << QByteArray("[Log]\nk=\" a\t\"\n");
    // A value that already begins and ends with quotes gets one more pair, because reading strips
    // exactly one.
    QTest::newRow("quoted value quoted again") << QByteArray("[Log]\nk=1\n") << "Log"
                                               << "k"
                                               << "\"a\"" << QByteArray("[Log]\nk=\"\"a\"\"\n");
    // Quotes that are not at both ends are written as they are.
    QTest::newRow("inner quotes left alone") << QByteArray() << "Log"
                                             << "k"
                                             << "a \"b\" c" << QByteArray("[Log]\nk=a \"b\" c\n");
    QTest::newRow("UTF-8 written") << QByteArray() << "Log"
                                   << "k" << QStringLiteral("/ü/動画") << QByteArray("[Log]\nk=/ü/動画\n");
}

void TestIniFile::write() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    IniFile ini(before);
    ini.setValue(section, key, value);
    QCOMPARE(ini.toBytes(), after);
}

void TestIniFile::writtenValueReadsBack_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "/home/me/Videos"
                           << "/home/me/Videos";
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("leading and trailing blanks") << "  /a b  "
                                                 << "  /a b  ";
    QTest::newRow("only blanks") << "   "
                                 << "   ";
    QTest::newRow("surrounding quotes") << "\"q\""
                                        << "\"q\"";
    QTest::newRow("lone quote") << "\""
                                << "\"";
    QTest::newRow("semicolon first") << ";not a comment"
                                     << ";not a comment";
    QTest::newRow("brackets") << "[Setting]"
                              << "[Setting]";
    QTest::newRow("non-BMP") << QStringLiteral("/\U0001F600/x") << QStringLiteral("/\U0001F600/x");
    QTest::newRow("line feed") << "a\nb"
                               << "a b";
    QTest::newRow("carriage return at end") << "a\r"
                                            << "a ";
    QTest::newRow("injected section and key") << "/x\n[Setting]\nfolder1=/evil\r\nk=2"
                                              << "/x [Setting] folder1=/evil  k=2";
}

void TestIniFile::writtenValueReadsBack() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The starting document has four lines, each ending in LF, with a second section that a value
    // might try to forge.
    IniFile ini(QByteArray("[Log]\nk=1\n[Setting]\nfolder1=/good\n"));
    ini.setValue("Log", "k", value);
    QCOMPARE(ini.value("Log", "k", "<default>"), expected);

    const QByteArray bytes = ini.toBytes();
    // Line breaks in any value become spaces, so the file stays at four LF lines with no CR.
    QCOMPARE(bytes.count('\n'), 4);
    QCOMPARE(bytes.count('\r'), 0);
    const IniFile reread(bytes);
    QCOMPARE(reread.value("Log", "k", "<default>"), expected);
    // The injected "[Setting]\nfolder1=/evil" stays inside the Log value, and the real folder1
    // still reads "/good".
    QCOMPARE(reread.value("Setting", "folder1", "<default>"), QStringLiteral("/good"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_IniFile.moc"
