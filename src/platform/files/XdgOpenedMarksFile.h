#pragma once

#include "core/system/OpenedMarksFile.h"
#include "platform/files/PosixSettingsFile.h"

#include <QString>

// The marks file in the user's state folder: $XDG_STATE_HOME/selvora/opened-files, or
// ~/.local/state/selvora/opened-files when that variable is unset or not an absolute path. Folders it makes
// are the user's alone, as the base directory rules ask. It is replaced the way the settings file is.
class XdgOpenedMarksFile final : public OpenedMarksFile {
  public:
    // Larger than any list of the kept number of paths can be: such a file is not read.
    static constexpr qint64 kSizeLimit = 64 * 1024 * 1024;

    XdgOpenedMarksFile();
    explicit XdgOpenedMarksFile(const QString& path) : m_path(path) {}

    const QString& path() const { return m_path; }

    std::optional<QByteArray> read() override;
    bool replace(const QByteArray& bytes) override;
    void removeLeftovers() override;

  private:
    QString m_path;
    PosixSettingsFile m_file;
};
