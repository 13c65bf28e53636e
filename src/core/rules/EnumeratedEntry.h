#pragma once

#include <QByteArray>
#include <QString>

// One entry of a folder as an enumeration delivers it, and as the scan's rules judge it.
struct EnumeratedEntry {
    QString name;           // for display and for the browser's rules
    QByteArray nameBytes;   // the name exactly as stored on disk
    quint32 attributes = 0; // FileAttributes bits; kReadOnly is not filled in by an enumeration
};
