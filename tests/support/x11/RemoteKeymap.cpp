#include "RemoteKeymap.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

QString unquoted(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

// Name → value as the header writes it: a number, or another name it stands for.
QHash<QString, QString> headerDefinitions() {
    QHash<QString, QString> definitions;
    QFile header(QString::fromLatin1(RemoteKeymap::kCodesHeader));
    if (!header.open(QIODevice::ReadOnly)) return definitions;
    static const QRegularExpression define(QStringLiteral(R"(^#define\s+(KEY_\w+)\s+(\w+))"));
    while (!header.atEnd()) {
        const QRegularExpressionMatch m = define.match(QString::fromLatin1(header.readLine()));
        if (m.hasMatch()) definitions.insert(m.captured(1), m.captured(2));
    }
    return definitions;
}

} // namespace

RemoteKeymap::RemoteKeymap(const QString& path) : m_path(path) {
    read();
}

// The keymap is TOML as v4l-utils writes it: a [[protocols]] table with name, protocol and variant, then
// [protocols.scancodes] with one "scancode = key" line each. That much is all the test needs to read.
void RemoteKeymap::read() {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read %1").arg(m_path);
        return;
    }
    QString section;
    int lineNo = 0;
    while (!file.atEnd()) {
        ++lineNo;
        const QString line = QString::fromUtf8(file.readLine()).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1Char('['))) {
            section = line;
            continue;
        }
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = unquoted(line.section(QLatin1Char('='), 1));
        if (section == QLatin1String("[[protocols]]")) {
            if (key == QLatin1String("protocol")) m_protocol = value;
            if (key == QLatin1String("variant")) m_variant = value;
        } else if (section == QLatin1String("[protocols.scancodes]")) {
            bool ok = false;
            const quint32 scancode = key.toUInt(&ok, 0);
            if (!ok || m_scancodes.contains(scancode)) {
                m_error = QStringLiteral("%1:%2: a bad or repeated scancode").arg(m_path).arg(lineNo);
                return;
            }
            m_scancodes.insert(scancode, value);
        }
    }
}

int RemoteKeymap::keyCode(const QString& keyName) {
    static const QHash<QString, QString> definitions = headerDefinitions();
    QString value = keyName;
    // An alias leads to another name; a handful of steps reach the number.
    for (int step = 0; step < 4 && definitions.contains(value); ++step) {
        value = definitions.value(value);
        bool ok = false;
        const int code = value.toInt(&ok, 0);
        if (ok) return code;
    }
    return -1;
}
