#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A small INI document that keeps the file as the user left it: every line we do not write ourselves goes
// back byte for byte, in its place, with its own line ending. Sections and keys match without regard to case,
// blanks around names and values do not count, and one pair of double quotes around a value is removed on
// read. QSettings is no use here: it reorders the file and drops comments.
class IniFile {
  public:
    // The longest value a read returns; longer ones come back cut.
    static constexpr int kMaxValueLength = 2047;

    IniFile() = default;
    // Text that is not valid UTF-8 is decoded the way Qt decodes it; nothing in the bytes can make this fail.
    explicit IniFile(const QByteArray& bytes);

    // The first occurrence of the key, looking through every section of that name in file order; the default
    // when there is none. A key that is present with an empty value gives the empty text.
    QString value(const QString& section, const QString& key, const QString& defaultValue) const;

    // Replaces the value of the occurrence value() would find, or adds the key at the end of the first
    // section of that name, or adds the section at the end of the document.
    void setValue(const QString& section, const QString& key, const QString& value);

    QByteArray toBytes() const;

  private:
    struct Line {
        enum class Kind { Other, Section, Key };
        QByteArray bytes; // as in the file, without the terminator
        QByteArray eol;   // "\r\n", "\n", "\r", or empty on a last line that has none
        Kind kind = Kind::Other;
        QString name;  // the section or key name, trimmed
        QString value; // a key's value, trimmed and unquoted
    };

    static Line parseLine(const QByteArray& bytes, const QByteArray& eol);
    static QByteArray keyLineBytes(const QByteArray& oldBytes, const QString& key, const QString& value);
    qsizetype findKey(const QString& section, const QString& key) const;
    qsizetype findSection(const QString& section) const;
    QByteArray newLineEnding() const;
    void insertLine(qsizetype at, const QByteArray& bytes);

    QList<Line> m_lines;
};
