#pragma once

#include <QtGlobal>

// Entry attribute bits as the browser's rules know them; the platform maps its own file types onto them.
namespace FileAttributes {
constexpr quint32 kReadOnly = 0x01;
constexpr quint32 kHidden = 0x02;
constexpr quint32 kSystem = 0x04;
constexpr quint32 kVolumeLabel = 0x08;
constexpr quint32 kDirectory = 0x10;
} // namespace FileAttributes
