#include "IniLineCheck.h"

#include "FuzzCheck.h"
#include "core/rules/TextRules.h"

#include <algorithm>

namespace {

QString lineText(const QByteArray& bytes) {
    return TextRules::trimmed(QString::fromUtf8(bytes));
}

bool setsEditedKey(const QString& text, const QList<IniEdit>& edits) {
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0) return false;
    const QString name = TextRules::trimmed(text.left(equals));
    return std::any_of(edits.begin(), edits.end(), [&](const IniEdit& edit) {
        return QString::compare(edit.key, name, Qt::CaseInsensitive) == 0;
    });
}

// A section the writer adds carries the caller's spelling exactly.
bool headsEditedSection(const QString& text, const QList<IniEdit>& edits) {
    return std::any_of(edits.begin(), edits.end(),
                       [&](const IniEdit& edit) { return text == u'[' + edit.section + u']'; });
}

QString describe(const RawLine& line) {
    QString text;
    QDebug(&text) << line.bytes << line.eol;
    return text;
}

} // namespace

QList<RawLine> splitLines(const QByteArray& bytes) {
    QList<RawLine> lines;
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    const char* at = begin;
    while (at < end) {
        const char* stop = std::find_if(at, end, [](char c) { return c == '\r' || c == '\n'; });
        const char* next = stop;
        if (next < end) next += (*next == '\r' && next + 1 < end && next[1] == '\n') ? 2 : 1;
        lines.append({QByteArray(at, stop - at), QByteArray(stop, next - stop)});
        at = next;
    }
    return lines;
}

void checkForeignLinesKept(const QByteArray& before, const QByteArray& after, const QList<IniEdit>& edits) {
    const QList<RawLine> old = splitLines(before);
    const QList<RawLine> now = splitLines(after);
    QList<bool> kept(now.size(), false);
    qsizetype next = 0;
    for (qsizetype i = 0; i < old.size(); ++i) {
        const RawLine& line = old.at(i);
        if (setsEditedKey(lineText(line.bytes), edits)) continue;
        const bool mayGainEnding = i == old.size() - 1 && line.eol.isEmpty();
        const auto same = [&](const RawLine& candidate) {
            return candidate.bytes == line.bytes && (candidate.eol == line.eol || mayGainEnding);
        };
        const auto found = std::find_if(now.begin() + next, now.end(), same);
        if (found == now.end()) fuzzCheckFailed("a foreign line is kept", describe(line), __FILE__, __LINE__);
        next = found - now.begin();
        kept[next++] = true;
    }
    for (qsizetype j = 0; j < now.size(); ++j) {
        if (kept.at(j)) continue;
        const QString text = lineText(now.at(j).bytes);
        if (!setsEditedKey(text, edits) && !headsEditedSection(text, edits))
            fuzzCheckFailed("an added line is the writer's own", describe(now.at(j)), __FILE__, __LINE__);
    }
}
