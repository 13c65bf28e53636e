#include "core/browser/OpenedMarks.h"

namespace {

// Paths hold every byte but NUL, line breaks included, so each one ends with a NUL.
const QByteArray kHeader = QByteArrayLiteral("Selvora opened files 1\n");

QByteArray pathIn(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

void OpenedMarks::add(const QByteArray& path) {
    if (m_known.contains(path))
        m_order.removeOne(path);
    else
        m_known.insert(path);
    m_order.append(path);
    while (m_order.size() > m_kept)
        m_known.remove(m_order.takeFirst());
}

QList<bool> OpenedMarks::marksOf(const QByteArray& folder, const QByteArrayList& names) const {
    QList<bool> marks;
    marks.reserve(names.size());
    if (m_known.isEmpty()) {
        marks.resize(names.size(), false);
        return marks;
    }
    for (const QByteArray& name : names)
        marks.append(m_known.contains(pathIn(folder, name)));
    return marks;
}

QByteArray OpenedMarks::toStored() const {
    QByteArray stored = kHeader;
    for (const QByteArray& path : m_order) {
        stored += path;
        stored += '\0';
    }
    return stored;
}

bool OpenedMarks::restore(const QByteArray& stored) {
    m_order.clear();
    m_known.clear();
    if (!stored.startsWith(kHeader)) return false;
    const QByteArrayView records = QByteArrayView(stored).sliced(kHeader.size());
    if (!records.isEmpty() && !records.endsWith('\0')) return false;
    QByteArrayList paths;
    qsizetype at = 0;
    while (at < records.size()) {
        const qsizetype end = records.indexOf('\0', at);
        const QByteArrayView path = records.sliced(at, end - at);
        if (!path.startsWith('/')) return false;
        paths.append(path.toByteArray());
        at = end + 1;
    }
    // A longer list, from a build that kept more, loses its oldest here as it would on the next open.
    for (const QByteArray& path : std::as_const(paths))
        add(path);
    return true;
}
