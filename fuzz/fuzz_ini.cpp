// Fuzz target for the INI reader and writer. The whole input is a settings file; a few edits drawn from the
// same bytes are written into it, and what was written is read again.
#include "FuzzCheck.h"
#include "IniEdit.h"
#include "IniLineCheck.h"
#include "core/rules/TextRules.h"
#include "core/settings/IniFile.h"

#include <QStringList>

#include <cstdint>

namespace {

constexpr int kMax = IniFile::kMaxValueLength;

// The names the program writes, in other cases too, so that edits meet the lines of real files.
const QStringList kSections = {"Log", "Setting", "log", "SETTING", "Other"};
const QStringList kKeys = {"cur_folder", "CUR_FILE_NO", "folder1", "Folder10", "view_file_ext", "k"};

// No value is longer than the limit, so this default tells a missing key from any value.
const QString kAbsent(kMax + 1, u'?');

struct Probe {
    QString section;
    QString key;
};

bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The edits come from the input's last bytes, read backwards, so that any settings file is a seed as it
// is: one byte for the number of edits, then per edit a byte each for the section, the key and the value's
// shape, and three for a slice of the input (a 16-bit start and a length) that a name or the value is
// made from. Past the input's start every byte reads as zero.
class Tail {
  public:
    explicit Tail(const QByteArray& bytes) : m_bytes(bytes), m_pos(bytes.size()) {}

    int next() { return m_pos > 0 ? quint8(m_bytes.at(--m_pos)) : 0; }

    QString slice() {
        const int high = next();
        const int start = (high << 8 | next()) % int(m_bytes.size() + 1);
        return QString::fromUtf8(m_bytes.mid(start, next()));
    }

  private:
    const QByteArray& m_bytes;
    qsizetype m_pos;
};

// A name that survives the trip through a line: the reader trims names, takes a line that starts with "[",
// ";" or "#" for a section or a comment, ends a key's name at the first "=", and drops a byte order mark
// that opens a line.
bool holdableName(const QString& name) {
    if (name.isEmpty() || TextRules::trimmed(name) != name) return false;
    if (name.front() == u'[' || name.front() == u';' || name.front() == u'#' || name.front() == u'\uFEFF')
        return false;
    return !name.contains(u'=') && !name.contains(u'\r') && !name.contains(u'\n');
}

QString pickName(int choice, const QStringList& names, const QString& slice) {
    if (choice % 4 == 3 && holdableName(slice)) return slice;
    return names.at((choice / 4) % names.size());
}

QString shapedValue(int shape, const QString& slice) {
    switch (shape % 8) {
    case 1:
        return u' ' + slice + u'\t';
    case 2:
        return u'"' + slice + u'"';
    case 3:
        return slice + QStringLiteral("\r\n") + slice + QStringLiteral("\n\r");
    case 4:
        return QStringLiteral("/home/ü/動画/\U0001F600") + slice;
    case 5:
        return QString(kMax + shape / 8, u'x') + slice;
    case 6:
        // A surrogate pair across the limit.
        return QString(kMax - 1, u'y') + QStringLiteral("\U0001F600") + slice;
    case 7:
        return QString();
    default:
        return slice;
    }
}

QList<IniEdit> editsFrom(const QByteArray& bytes) {
    Tail tail(bytes);
    QList<IniEdit> edits(1 + tail.next() % 4);
    for (IniEdit& edit : edits) {
        const int section = tail.next();
        const int key = tail.next();
        const int shape = tail.next();
        edit.section = pickName(section, kSections, tail.slice());
        edit.key = pickName(key, kKeys, tail.slice());
        edit.value = shapedValue(shape, tail.slice());
    }
    return edits;
}

// Every pair a reader could be asked for: the edited ones, the program's own, and those the document holds
// (found loosely; a pair that is not there is a probe all the same).
QList<Probe> probesFor(const QByteArray& bytes, const QList<IniEdit>& edits) {
    QList<Probe> probes;
    for (const IniEdit& edit : edits)
        probes.append({edit.section, edit.key});
    for (const QString& key : kKeys) {
        probes.append({QStringLiteral("Log"), key});
        probes.append({QStringLiteral("Setting"), key});
    }
    QString section;
    for (const RawLine& line : splitLines(bytes)) {
        if (probes.size() >= 32) break;
        const QString text = TextRules::trimmed(QString::fromUtf8(line.bytes));
        if (text.startsWith(u'[')) {
            section = TextRules::trimmed(text.mid(1, text.lastIndexOf(u']') - 1));
        } else if (text.contains(u'=')) {
            probes.append({section, TextRules::trimmed(text.left(text.indexOf(u'=')))});
        }
    }
    return probes;
}

const IniEdit* lastEditOf(const Probe& probe, const QList<IniEdit>& edits) {
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        if (sameName(edit->section, probe.section) && sameName(edit->key, probe.key)) return &*edit;
    }
    return nullptr;
}

QString readValue(const IniFile& ini, const Probe& probe) {
    const QString value = ini.value(probe.section, probe.key, kAbsent);
    FUZZ_CHECK(value == kAbsent || value.size() <= kMax);
    return value;
}

// A written value reads back with its line breaks turned into blanks, cut at the limit, or one unit short of
// it where the cut would split a surrogate pair.
void checkReadsBack(const QString& read, const QString& written) {
    QString sent = written;
    sent.replace(u'\r', u' ').replace(u'\n', u' ');
    if (sent.size() <= kMax) {
        FUZZ_CHECK_EQ(read, sent);
        return;
    }
    FUZZ_CHECK(sent.startsWith(read));
    const bool pairKept =
        read.size() == kMax - 1 && sent.at(kMax - 1).isHighSurrogate() && sent.at(kMax).isLowSurrogate();
    FUZZ_CHECK(read.size() == kMax || pairKept);
}

void apply(IniFile& ini, const QList<IniEdit>& edits) {
    for (const IniEdit& edit : edits)
        ini.setValue(edit.section, edit.key, edit.value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Raw data, not a copy: a read past the input's end then shows up under the address sanitizer.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const IniFile original(bytes);
    FUZZ_CHECK_EQ(original.toBytes(), QByteArray(bytes));

    const QList<IniEdit> edits = editsFrom(bytes);
    IniFile edited = original;
    apply(edited, edits);
    const QByteArray written = edited.toBytes();
    checkForeignLinesKept(bytes, written, edits);

    const IniFile reread(written);
    for (const Probe& probe : probesFor(bytes, edits)) {
        const QString value = readValue(reread, probe);
        FUZZ_CHECK_EQ(readValue(edited, probe), value);
        if (const IniEdit* edit = lastEditOf(probe, edits))
            checkReadsBack(value, edit->value);
        else
            FUZZ_CHECK_EQ(value, readValue(original, probe));
    }

    // The program writes the same values at every close: doing it again must not change the file.
    IniFile again(written);
    apply(again, edits);
    FUZZ_CHECK_EQ(again.toBytes(), written);
    return 0;
}
