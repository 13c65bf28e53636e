#include "gui/widgets/KeyTranslation.h"

#include "core/input/KeyEcho.h"
#include "gui/mainwindow/PadKeyEvent.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <array>

namespace {

struct KeyRow {
    int qtKey;
    VirtualKey key;
    bool dialogsOnly;
};

// Where two Qt keys give one code, the first is the one that code stands for.
constexpr std::array kKeys = {
    KeyRow{Qt::Key_PageUp, VirtualKey::PageUp, false},
    KeyRow{Qt::Key_PageDown, VirtualKey::PageDown, false},
    KeyRow{Qt::Key_End, VirtualKey::End, false},
    KeyRow{Qt::Key_Home, VirtualKey::Home, false},
    KeyRow{Qt::Key_Left, VirtualKey::Left, false},
    KeyRow{Qt::Key_Up, VirtualKey::Up, false},
    KeyRow{Qt::Key_Right, VirtualKey::Right, false},
    KeyRow{Qt::Key_Down, VirtualKey::Down, false},
    KeyRow{Qt::Key_Insert, VirtualKey::Insert, false},
    KeyRow{Qt::Key_Delete, VirtualKey::Delete, false},
    KeyRow{Qt::Key_MediaNext, VirtualKey::MediaNext, false},
    KeyRow{Qt::Key_MediaPrevious, VirtualKey::MediaPrevious, false},
    KeyRow{Qt::Key_Return, VirtualKey::Return, true},
    KeyRow{Qt::Key_Enter, VirtualKey::Return, true},
    KeyRow{Qt::Key_Escape, VirtualKey::Escape, true},
};

VirtualKey keyOf(int qtKey, bool dialog) {
    for (const KeyRow& row : kKeys)
        if (row.qtKey == qtKey && (dialog || !row.dialogsOnly)) return row.key;
    return VirtualKey::None;
}

bool isModifier(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

} // namespace

VirtualKey virtualKeyOf(int qtKey) {
    return keyOf(qtKey, false);
}

VirtualKey dialogKeyOf(int qtKey) {
    return keyOf(qtKey, true);
}

int qtKeyOf(VirtualKey key) {
    for (const KeyRow& row : kKeys)
        if (row.key == key) return row.qtKey;
    return 0;
}

QString keyNameOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key == 0 || key == Qt::Key_unknown)
        return QStringLiteral("scan code ") + QString::number(event.nativeScanCode());
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

void echoKeyWithoutCommand(KeyEcho& echo, const QKeyEvent& event) {
    if (isModifier(event.key())) return;
    if (const auto* pad = dynamic_cast<const PadKeyEvent*>(&event))
        echo.padButtonWithoutCommand(pad->buttonName(), event.isAutoRepeat());
    else
        echo.keyWithoutCommand(keyNameOf(event), event.isAutoRepeat());
}
