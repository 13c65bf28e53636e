#include "core/settings/IniFile.h"

#include "core/rules/TextRules.h"

namespace {

bool sameName(const QString& a, const QString& b) {
    // Case folding rather than the locale's lower case: under a Turkish locale "I" would not meet "i".
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool isQuoted(const QString& text) {
    return text.size() >= 2 && text.front() == u'"' && text.back() == u'"';
}

QString unquoted(const QString& text) {
    return isQuoted(text) ? text.mid(1, text.size() - 2) : text;
}

// The format has no escapes, and a raw line break would end the line early and let the rest of the value pose
// as a key or a section of its own. Each CR and LF therefore becomes a space: the one value changes, the file
// stays sound. A value that reading would alter (blanks at either end, or quotes around it) goes in quotes,
// since the reader removes exactly one pair.
QByteArray encodedValue(QString value) {
    for (QChar& c : value) {
        if (c == u'\r' || c == u'\n') c = u' ';
    }
    if (TextRules::trimmed(value) != value || isQuoted(value)) value = u'"' + value + u'"';
    return value.toUtf8();
}

} // namespace

IniFile::IniFile(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        qsizetype next = end;
        if (next < size)
            next += (bytes.at(next) == '\r' && next + 1 < size && bytes.at(next + 1) == '\n') ? 2 : 1;
        m_lines.append(parseLine(bytes.mid(pos, end - pos), bytes.mid(end, next - end)));
        pos = next;
    }
}

IniFile::Line IniFile::parseLine(const QByteArray& bytes, const QByteArray& eol) {
    Line line;
    line.bytes = bytes;
    line.eol = eol;
    // The decoder drops a leading byte order mark, so a file saved with one reads like any other; the mark
    // itself stays in the bytes and goes back out with them.
    const QString text = TextRules::trimmed(QString::fromUtf8(bytes));

    if (text.startsWith(u'[')) {
        const qsizetype close = text.lastIndexOf(u']');
        if (close > 0) {
            line.kind = Line::Kind::Section;
            line.name = TextRules::trimmed(text.mid(1, close - 1));
        }
        return line;
    }
    if (text.startsWith(u';') || text.startsWith(u'#')) return line;
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0) return line;
    line.kind = Line::Kind::Key;
    line.name = TextRules::trimmed(text.left(equals));
    line.value = unquoted(TextRules::trimmed(text.mid(equals + 1)));
    return line;
}

// A replaced line keeps everything up to the value as the user wrote it: the key's spelling and the blanks
// around the equals sign.
QByteArray IniFile::keyLineBytes(const QByteArray& oldBytes, const QString& key, const QString& value) {
    if (oldBytes.isEmpty()) return key.toUtf8() + '=' + encodedValue(value);
    qsizetype keep = oldBytes.indexOf('=') + 1;
    while (keep < oldBytes.size() && uchar(oldBytes.at(keep)) <= 0x20)
        ++keep;
    return oldBytes.left(keep) + encodedValue(value);
}

qsizetype IniFile::findKey(const QString& section, const QString& key) const {
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == Line::Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Line::Kind::Key && sameName(line.name, key))
            return i;
    }
    return -1;
}

qsizetype IniFile::findSection(const QString& section) const {
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).kind == Line::Kind::Section && sameName(m_lines.at(i).name, section)) return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
    const qsizetype at = findKey(section, key);
    return at < 0 ? defaultValue : TextRules::leftCut(m_lines.at(at).value, kMaxValueLength);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const qsizetype at = findKey(section, key);
    if (at >= 0) {
        Line& line = m_lines[at];
        line = parseLine(keyLineBytes(line.bytes, key, value), line.eol);
        return;
    }
    const qsizetype header = findSection(section);
    if (header < 0) {
        insertLine(m_lines.size(), '[' + section.toUtf8() + ']');
        insertLine(m_lines.size(), keyLineBytes({}, key, value));
        return;
    }
    // After the section's last key, so that blank lines and comments leading into the next section stay with
    // it.
    qsizetype insertAt = header + 1;
    for (qsizetype i = header + 1; i < m_lines.size() && m_lines.at(i).kind != Line::Kind::Section; ++i) {
        if (m_lines.at(i).kind == Line::Kind::Key) insertAt = i + 1;
    }
    insertLine(insertAt, keyLineBytes({}, key, value));
}

// New lines follow the file's own convention, so that a CRLF file does not end up mixed.
QByteArray IniFile::newLineEnding() const {
    for (const Line& line : m_lines) {
        if (!line.eol.isEmpty()) return line.eol;
    }
    return QByteArrayLiteral("\n");
}

void IniFile::insertLine(qsizetype at, const QByteArray& bytes) {
    QByteArray eol = newLineEnding();
    if (at > 0 && m_lines.at(at - 1).eol.isEmpty()) m_lines[at - 1].eol = eol;
    // A lone CR right before an empty line ended by LF would read back as one CR LF, and the user's empty
    // line would be gone.
    if (eol == "\r" && at < m_lines.size() && m_lines.at(at).bytes.isEmpty() && m_lines.at(at).eol == "\n")
        eol = QByteArrayLiteral("\r\n");
    m_lines.insert(at, parseLine(bytes, eol));
}

QByteArray IniFile::toBytes() const {
    QByteArray bytes;
    for (const Line& line : m_lines)
        bytes += line.bytes + line.eol;
    return bytes;
}
