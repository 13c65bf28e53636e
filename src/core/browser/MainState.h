#pragma once

#include "core/rules/Limits.h"
#include "core/screens/IndicatorKind.h"
#include "core/settings/Settings.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

// The browser state the main window carries for the whole run: what the settings file holds, and what the
// run adds to it. Slot-indexed arrays use 1..10; index 0 is unused so that slot numbers read the same
// everywhere. The selection is the entry grid's row alone: currentEntryNo is the settings file's, read at
// start-up and written with every save (Browser::currentEntryNo is the live one).
struct MainState : Settings {
    QString selectedName;
    QString selectedPath;
    QStringList entryNames;
    // The names exactly as the file system holds them, parallel to entryNames. A name that is not valid UTF-8
    // cannot make the round trip through QString, and acting on the decoded text could reach another file.
    QByteArrayList entryNameBytes;
    // Parallel to entryNames: whether the entry was handed to an application before.
    QList<bool> entryOpened;
    int entryCount = Limits::kGridRows;
    // The folder the list waits for while its file system does not answer; empty when the list is whole.
    QString awaitedFolder;
    QString exePath;
    QString iniPath;
    IndicatorKind indicatorKind = IndicatorKind::NoEntry;
};
