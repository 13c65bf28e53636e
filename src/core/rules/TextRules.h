#pragma once

#include <QString>

// The text conventions the program's behaviour rests on. They differ on purpose from Qt's own helpers:
// QString::trimmed() strips Unicode white space, QString::toInt() refuses leading blanks.
namespace TextRules {

// Removes leading and trailing characters up to U+0020 (blanks and control characters).
QString trimmed(const QString& text);

// Optional leading blanks, an optional sign and decimal digits; anything else, or a value outside 32 bits,
// gives the fallback.
int toIntDef(const QString& text, int fallback);

// The first maxUnits UTF-16 code units, one fewer where the cut would split a surrogate pair.
QString leftCut(const QString& text, int maxUnits);

// Lower case by the rules of the user's locale.
QString lowerCase(const QString& text);

} // namespace TextRules
