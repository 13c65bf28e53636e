#pragma once

// Key codes the key tables speak in, whatever toolkit or device delivers the press.
enum class VirtualKey : int {
    None = 0,
    Tab = 0x09,
    Return = 0x0D,
    Escape = 0x1B,
    Space = 0x20,
    PageUp = 0x21,
    PageDown = 0x22,
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    Insert = 0x2D,
    Delete = 0x2E,
    MediaNext = 0xB0,
    MediaPrevious = 0xB1,
    // A game controller's own meanings, which no keyboard key has: "back" (out of a dialog, or up a folder
    // in the main window, which has no Esc of its own) and the log button, which no key reaches. They lie
    // past every key code, so that no key is ever taken for them.
    Back = 0x100,
    Log = 0x101,
};
