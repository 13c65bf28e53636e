#include "platform/files/SettingsLocation.h"

#include "core/rules/PathRules.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Anything at the path counts, a dangling link too: the user put it there for this program.
bool somethingAt(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Asked of the kernel with the program's own rights, so that a read-only mount, an ACL or a folder of another
// user answer as the save itself would meet them.
bool userMayWriteIn(const QString& folder) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The data an install lays out beside the program's folder; a build folder or an unpacked copy has none.
bool isInstalled(const QString& programFolder) {
    if (programFolder.section(u'/', -1) != u"bin") return false;
    struct stat st {};
    const QString data =
        PathRules::joinPath(PathRules::parentFolder(programFolder), QStringLiteral("share/selvora"));
    return ::stat(QFile::encodeName(data).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString homeOfUser(const QString& home) {
    if (!home.isEmpty()) return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}

// $XDG_CONFIG_HOME, unless it is unset or relative (the base directory rules ignore a relative one), else
// ~/.config.
QString configFolder(const QString& configHome, const QString& home) {
    if (configHome.startsWith(u'/')) return QDir::cleanPath(configHome);
    return QDir::cleanPath(homeOfUser(home) + QStringLiteral("/.config"));
}

} // namespace

SettingsLocation SettingsLocation::forProgram(const QString& exePath, const QString& configHome,
                                              const QString& home) {
    const QString beside = PathRules::withExtension(exePath, QStringLiteral(".ini"));
    const QString programFolder = PathRules::containingFolder(exePath);
    if (somethingAt(beside) || (!isInstalled(programFolder) && userMayWriteIn(programFolder)))
        return {beside, {}};
    const QString folder = configFolder(configHome, home) + QStringLiteral("/selvora");
    return {folder + QStringLiteral("/selvora.ini"), folder};
}

SettingsLocation SettingsLocation::forProgram(const QString& exePath) {
    return forProgram(exePath, qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"));
}
