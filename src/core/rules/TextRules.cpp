/*
 * Helpers that work on raw UTF-16 code units, so their results do not depend on Qt's own
 * white-space or number rules.
 */
#include "core/rules/TextRules.h"

#include <QLocale>

namespace TextRules {

QString trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The two loops never cross, so an all-blank string gives an empty result.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

int toIntDef(const QString& text, int fallback) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only U+0020 is skipped, not tabs; trailing blanks fail the digit check below.
    while (i < n && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    if (i == n) return fallback;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') return fallback;
        value = value * 10 + (c - u'0');
        // Stopping once past 2^31 keeps the accumulator from overflowing on long digit runs, while
        // 2^31 itself survives so that -2147483648 still parses.
        if (value > qint64(1) << 31) return fallback;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return fallback;
    return int(value);
}

QString leftCut(const QString& text, int maxUnits) {
    if (maxUnits < 0) maxUnits = 0;
    if (text.size() <= maxUnits) return text;
    qsizetype cut = maxUnits;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate()) --cut;
    return text.left(cut);
}

QString lowerCase(const QString& text) {
    return QLocale().toLower(text);
}

} // namespace TextRules
