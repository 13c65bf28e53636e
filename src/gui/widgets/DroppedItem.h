#pragma once

#include <QString>

#include <optional>

class QMimeData;

// The item a drag carries, as the window and the Folder Edit dialog take it: the local path of the first
// URL. Nothing when the drag carries no local file, or a path whose text cannot
// stand for its bytes (it would lead to another folder or none).
std::optional<QString> droppedItem(const QMimeData* data);
