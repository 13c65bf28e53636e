#pragma once

#include <cstddef>
#include <string>

// The floor every folder figure is measured against: open, read every record with getdents64, close.
constexpr std::size_t kFloorBufferSize = 256 * 1024;

// Returns the number of records, or -1 when the folder cannot be opened. buffer holds kFloorBufferSize bytes.
long bareRead(const std::string& folder, char* buffer);
