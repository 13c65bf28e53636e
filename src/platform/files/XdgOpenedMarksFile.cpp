/*
 * Keeps the marks file at one fixed path and hands reading, replacing and cleanup to a
 * PosixSettingsFile, making the folder first on replace.
 */
#include "platform/files/XdgOpenedMarksFile.h"

#include "platform/files/PrivateFolders.h"

#include <QDir>
#include <QFile>

namespace {

QString stateFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.startsWith(u'/')) return state;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

} // namespace

XdgOpenedMarksFile::XdgOpenedMarksFile() : m_path(stateFolder() + QStringLiteral("/selvora/opened-files")) {}

std::optional<QByteArray> XdgOpenedMarksFile::read() {
    const std::optional<qint64> size = m_file.sizeOf(m_path);
    // No size, or one over kSizeLimit, reads as no file before any bytes load.
    if (!size || *size > kSizeLimit) return std::nullopt;
    QByteArray bytes;
    if (m_file.read(m_path, bytes) != SettingsFile::ReadResult::Read) return std::nullopt;
    return bytes;
}

bool XdgOpenedMarksFile::replace(const QByteArray& bytes) {
    const QByteArray path = QFile::encodeName(m_path);
    // The folder is the path cut at its last slash; if it cannot be made, no replace is tried.
    return PrivateFolders::make(path.left(path.lastIndexOf('/'))) && m_file.replace(m_path, bytes);
}

void XdgOpenedMarksFile::removeLeftovers() {
    m_file.removeLeftovers(m_path);
}
