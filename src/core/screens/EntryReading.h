#pragma once

#include <QString>

class EntryGrid;

// What a screen reader says of one row of the entry list: the name as the row shows it, and after it the
// row's number and what sets the entry apart, a folder or an entry opened before. The list is read from
// across the room too, so this follows exactly what the row draws.
struct EntryReading {
    QString name;
    QString description;

    static EntryReading of(const EntryGrid& grid, int row);
};
