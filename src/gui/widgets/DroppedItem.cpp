/*
 * Turns a drag's first URL into a local path, or nothing.
 */
#include "gui/widgets/DroppedItem.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

std::optional<QString> droppedItem(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().isEmpty()) return std::nullopt;
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile()) return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString path = url.toLocalFile();
    // The URL's percent-decoded path bytes must equal what QFile::encodeName makes of the path
    // text; otherwise that text would not lead back to the dropped file.
    if (path.isEmpty() || QFile::encodeName(path) != bytes) return std::nullopt;
    return path;
}
