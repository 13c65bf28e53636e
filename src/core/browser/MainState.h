#pragma once

#include "core/rules/EntryOrder.h"
#include "core/rules/Limits.h"
#include "core/screens/IndicatorKind.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <array>

inline const QString kDefaultViewFileExt =
    QStringLiteral(".MP4,.AVI,.MOV,.WMV,.FLV,.TS,.jpg,.jpeg,.bmp,.wav,.mp3");

// What a confirmed delete does with the file: remove it for good, or move it into the desktop's trash.
enum class DeleteMode { Remove, Trash };

// The browser state the main window carries for the whole run. Slot-indexed arrays use 1..10; index 0 is
// unused so that slot numbers read the same everywhere.
struct MainState {
    int currentEntryNo = 1;
    int currentSlot = 1;
    QString currentFolder;
    QString selectedName;
    QString selectedPath;
    QString viewFileExt = kDefaultViewFileExt;
    EntryOrder entryOrder = EntryOrder::Name;
    DeleteMode deleteMode = DeleteMode::Remove;
    QString startPosXLog;
    QString startPosYLog;
    QStringList entryNames;
    // The names exactly as the file system holds them, parallel to entryNames. A name that is not valid UTF-8
    // cannot make the round trip through QString, and acting on the decoded text could reach another file.
    QByteArrayList entryNameBytes;
    // Parallel to entryNames: whether the entry was handed to an application before.
    QList<bool> entryOpened;
    QStringList slotFolders; // 11 items; item 0 is a filler that nothing reads
    std::array<int, Limits::kSlotCount + 1> slotEntryNo{};
    std::array<int, Limits::kSlotCount + 1> slotTopRow{};
    int entryCount = Limits::kGridRows;
    // The folder the list waits for while its file system does not answer; empty when the list is whole.
    QString awaitedFolder;
    QString exePath;
    QString iniPath;
    int startPosX = -1;
    int startPosY = -1;
    IndicatorKind indicatorKind = IndicatorKind::NoEntry;
};
