#pragma once

#include "core/rules/EntryOrder.h"
#include "core/rules/Limits.h"

#include <QString>
#include <QStringList>

#include <array>

inline const QString kDefaultViewFileExt =
    QStringLiteral(".MP4,.AVI,.MOV,.WMV,.FLV,.TS,.jpg,.jpeg,.bmp,.wav,.mp3");

// The key a remote's Home button sends.
inline const QString kDefaultHomeKey = QStringLiteral("XF86HomePage");

// What a confirmed delete does with the file: remove it for good, or move it into the desktop's trash.
enum class DeleteMode { Remove, Trash };

// Where the selection goes once a file was handed to its application: it stays on the file, or steps to the
// next entry, so that a series plays episode after episode with Enter alone.
enum class AfterOpen { Stay, Next };

// What the settings file holds, as plain values: what a load starts from and fills in, and what a save
// writes. Slot-indexed arrays use 1..10; index 0 is unused so that slot numbers read the same everywhere.
struct Settings {
    int currentEntryNo = 1;
    int currentSlot = 1;
    QString currentFolder;
    QString viewFileExt = kDefaultViewFileExt;
    EntryOrder entryOrder = EntryOrder::Name;
    DeleteMode deleteMode = DeleteMode::Remove;
    // The X key name that brings the window forward from any application; empty when the person switched it
    // off.
    QString homeKey = kDefaultHomeKey;
    AfterOpen afterOpen = AfterOpen::Stay;
    // Whether the selection is said aloud through the desktop's speech service.
    bool speak = false;
    QStringList slotFolders; // 11 items; item 0 is a filler that nothing reads
    std::array<int, Limits::kSlotCount + 1> slotEntryNo{};
    std::array<int, Limits::kSlotCount + 1> slotTopRow{};
    // Where the window starts, -1 where the file names no usable place; the lines tell what the file held.
    int startPosX = -1;
    int startPosY = -1;
    QString startPosXLog;
    QString startPosYLog;
};
