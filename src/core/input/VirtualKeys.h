#pragma once

// Key codes the command tables speak in, whatever toolkit delivers the key.
enum class VirtualKey : int {
    None = 0,
    Tab = 0x09,
    Return = 0x0D,
    Escape = 0x1B,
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
};
