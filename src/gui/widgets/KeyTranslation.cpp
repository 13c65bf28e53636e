/*
 * Turns Qt key events into the program's Input: the key mapped to a VirtualKey, the first
 * character typed, Shift and Ctrl, auto-repeat and a printable name. takeKey offers that Input to
 * a window first. When the window does not take it, takeKey names it through the key echo unless
 * the key is a modifier. echoKeyWithoutCommand is that same path with no window.
 */
#include "gui/widgets/KeyTranslation.h"

#include "core/input/InputReceiver.h"
#include "core/input/KeyEcho.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <array>

namespace {

struct KeyRow {
    int qtKey;
    VirtualKey key;
};

// Several Qt keys map to one VirtualKey: Backtab to Tab, and keypad Enter to Return. A key absent
// here maps to None, though its event may still carry a character.
constexpr std::array kKeys = {
    KeyRow{Qt::Key_Tab, VirtualKey::Tab},
    KeyRow{Qt::Key_Backtab, VirtualKey::Tab},
    KeyRow{Qt::Key_Return, VirtualKey::Return},
    KeyRow{Qt::Key_Enter, VirtualKey::Return},
    KeyRow{Qt::Key_Escape, VirtualKey::Escape},
    KeyRow{Qt::Key_Space, VirtualKey::Space},
    KeyRow{Qt::Key_PageUp, VirtualKey::PageUp},
    KeyRow{Qt::Key_PageDown, VirtualKey::PageDown},
    KeyRow{Qt::Key_End, VirtualKey::End},
    KeyRow{Qt::Key_Home, VirtualKey::Home},
    KeyRow{Qt::Key_Left, VirtualKey::Left},
    KeyRow{Qt::Key_Up, VirtualKey::Up},
    KeyRow{Qt::Key_Right, VirtualKey::Right},
    KeyRow{Qt::Key_Down, VirtualKey::Down},
    KeyRow{Qt::Key_Insert, VirtualKey::Insert},
    KeyRow{Qt::Key_Delete, VirtualKey::Delete},
    KeyRow{Qt::Key_MediaNext, VirtualKey::MediaNext},
    KeyRow{Qt::Key_MediaPrevious, VirtualKey::MediaPrevious},
};

VirtualKey keyOf(int qtKey) {
    for (const KeyRow& row : kKeys)
        if (row.qtKey == qtKey) return row.key;
    return VirtualKey::None;
}

QString nameOf(const QKeyEvent& event) {
    const int key = event.key();
    // Keys Qt cannot identify are named by their native scan code instead.
    if (key == 0 || key == Qt::Key_unknown)
        return QStringLiteral("scan code ") + QString::number(event.nativeScanCode());
    return QKeySequence(key).toString(QKeySequence::PortableText);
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

Input inputOf(const QKeyEvent& event) {
    Input input;
    input.key = keyOf(event.key());
    // Only the first character of the event's text is kept; an empty text leaves the default.
    if (!event.text().isEmpty()) input.character = event.text().at(0);
    // Shift+Tab arrives as a key of its own.
    input.shift = (event.modifiers() & Qt::ShiftModifier) || event.key() == Qt::Key_Backtab;
    input.ctrl = event.modifiers() & Qt::ControlModifier;
    input.repeat = event.isAutoRepeat();
    input.name = nameOf(event);
    return input;
}

void echoKeyWithoutCommand(KeyEcho& echo, const QKeyEvent& event) {
    takeKey(nullptr, &echo, event);
}

bool takeKey(InputReceiver* window, KeyEcho* echo, const QKeyEvent& event) {
    const Input input = inputOf(event);
    if (window && window->take(input)) return true;
    // Shift, Ctrl, lock keys and the other modifiers pressed alone are never named, so holding a
    // modifier adds no line.
    if (echo && !isModifier(event.key())) echo->withoutCommand(input);
    return false;
}
