#pragma once

#include "IniEdit.h"

#include <QByteArray>
#include <QList>

struct RawLine {
    QByteArray bytes; // without the terminator
    QByteArray eol;   // "\r\n", "\n", "\r", or empty on a last line without one
};

// Lines as the format defines them: ended by CR LF, LF or CR.
QList<RawLine> splitLines(const QByteArray& bytes);

// Aborts unless `after` holds every line of `before` in order, with its bytes and its terminator (only the
// last line may gain one), apart from lines that set an edited key; and unless every line `after` adds sets
// an edited key or heads an edited section.
void checkForeignLinesKept(const QByteArray& before, const QByteArray& after, const QList<IniEdit>& edits);
