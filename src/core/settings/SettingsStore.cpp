#include "core/settings/SettingsStore.h"

#include "core/rules/TextRules.h"
#include "core/settings/IniFile.h"
#include "core/system/SettingsFile.h"

namespace {

const QString kLog = QStringLiteral("Log");
const QString kSetting = QStringLiteral("Setting");
const QString kNoData = QStringLiteral("no data");

// Bigger than anything this program writes: such a file is left unread rather than parsed at start-up.
constexpr qint64 kSizeLimit = 5200;
constexpr int kStartPosXLimit = 10000;
constexpr int kStartPosYLimit = 5000;
// A folder path read of this length or longer is cut to the length a path keeps; one of kPathTooLong - 1
// stays whole.
constexpr int kPathTooLong = 261;

QString folderKey(int slot) {
    return QStringLiteral("folder%1").arg(slot);
}
QString folderNoKey(int slot) {
    return QStringLiteral("folder%1_no").arg(slot);
}

int readNumber(const IniFile& ini, const QString& key, int fallback, const QString& defaultText) {
    return TextRules::toIntDef(ini.value(kLog, key, defaultText), fallback);
}

int startPosition(const QString& text, int limit) {
    const int value = TextRules::toIntDef(text, -1);
    return (value < -limit || value > limit) ? -1 : value;
}

// An opt-in choice of [Setting]: any other value, or none, keeps the behaviour the program always had. Such a
// key is only read; the file keeps it as the person wrote it.
bool chosen(const IniFile& ini, const QString& key, QLatin1String choice) {
    return ini.value(kSetting, key, {}).compare(choice, Qt::CaseInsensitive) == 0;
}

void readKeys(const IniFile& ini, Settings& settings) {
    const QString xText = ini.value(kLog, QStringLiteral("start_pos_x"), kNoData);
    settings.startPosXLog = QStringLiteral("Ini: start_pos_x = ") + xText;
    settings.startPosX = startPosition(xText, kStartPosXLimit);
    const QString yText = ini.value(kLog, QStringLiteral("start_pos_y"), kNoData);
    settings.startPosYLog = QStringLiteral("Ini: start_pos_y = ") + yText;
    settings.startPosY = startPosition(yText, kStartPosYLimit);

    int fileNo = readNumber(ini, QStringLiteral("cur_file_no"), 1, QStringLiteral("1"));
    if (fileNo < 1) fileNo = 1;
    if (fileNo > Limits::kGridRows) fileNo = Limits::kGridRows; // the list holds no more entries than that
    settings.currentEntryNo = fileNo;
    settings.currentSlot = qBound(1, readNumber(ini, QStringLiteral("cur_folder_no"), 1, QStringLiteral("1")),
                                  Limits::kSlotCount);

    settings.currentFolder = ini.value(kLog, QStringLiteral("cur_folder"), settings.currentFolder);
    settings.viewFileExt = ini.value(kSetting, QStringLiteral("view_file_ext"), settings.viewFileExt);
    settings.entryOrder = chosen(ini, QStringLiteral("sort_order"), QLatin1String("natural"))
                              ? EntryOrder::Natural
                              : EntryOrder::Name;
    settings.deleteMode = chosen(ini, QStringLiteral("delete_mode"), QLatin1String("trash"))
                              ? DeleteMode::Trash
                              : DeleteMode::Remove;
    settings.afterOpen =
        chosen(ini, QStringLiteral("after_open"), QLatin1String("next")) ? AfterOpen::Next : AfterOpen::Stay;
    // A key name is kept as written, for X to look up.
    const QString homeKey = ini.value(kSetting, QStringLiteral("home_key"), {});
    if (chosen(ini, QStringLiteral("home_key"), QLatin1String("none")))
        settings.homeKey.clear();
    else if (!homeKey.isEmpty())
        settings.homeKey = homeKey;
    settings.speak = chosen(ini, QStringLiteral("speak"), QLatin1String("on"));

    // Settings that start-up did not fill must not make the slot loop index past the table's end.
    while (settings.slotFolders.size() <= Limits::kSlotCount)
        settings.slotFolders.append(QString());
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot) {
        QString folder = ini.value(kSetting, folderKey(slot), settings.slotFolders.at(slot));
        if (folder.size() >= kPathTooLong) folder = TextRules::leftCut(folder, Limits::kPathKeep);
        settings.slotFolders[slot] = folder;

        const int entry =
            qBound(1, readNumber(ini, folderNoKey(slot), 1, QString::number(slot)), Limits::kGridRows);
        settings.slotEntryNo[slot] = entry;
        settings.slotTopRow[slot] = qBound(0, entry - Limits::kRowsAboveSavedEntry, Limits::kMaxTopRow);
    }
}

void writeKeys(const Settings& settings, QPoint windowPos, IniFile& ini) {
    ini.setValue(kLog, QStringLiteral("cur_file_no"), QString::number(settings.currentEntryNo));
    ini.setValue(kLog, QStringLiteral("cur_folder_no"), QString::number(settings.currentSlot));
    ini.setValue(kLog, QStringLiteral("cur_folder"), settings.currentFolder);
    ini.setValue(kSetting, QStringLiteral("view_file_ext"), settings.viewFileExt);
    ini.setValue(kLog, QStringLiteral("last_pos_x"), QString::number(windowPos.x()));
    ini.setValue(kLog, QStringLiteral("last_pos_y"), QString::number(windowPos.y()));
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot) {
        ini.setValue(kSetting, folderKey(slot), settings.slotFolders.value(slot));
        ini.setValue(kLog, folderNoKey(slot), QString::number(settings.slotEntryNo[slot]));
    }
}

} // namespace

bool SettingsStore::load(const QString& path, Settings& settings, QStringList& report) {
    const std::optional<qint64> size = m_file.sizeOf(path);
    if (!size) {
        report.append(path + QStringLiteral(" : Not found."));
        return false;
    }
    report.append(path + QStringLiteral(" : ") + QString::number(*size) + QStringLiteral(" bytes"));
    if (*size > kSizeLimit) {
        report.append(path + QStringLiteral(" : Size over Limit=") + QString::number(kSizeLimit) +
                      QStringLiteral(" bytes"));
        return false;
    }

    // The file was there, so start-up goes on with whatever was read before a failure.
    try {
        QByteArray bytes;
        if (m_file.read(path, bytes) == SettingsFile::ReadResult::Read)
            readKeys(IniFile(bytes), settings);
        else
            report.append(QStringLiteral("Loading error : ") + path);
    } catch (...) {
        report.append(QStringLiteral("Loading error : ") + path);
    }
    return true;
}

void SettingsStore::removeUnfinishedSaves(const QString& path) {
    m_file.removeLeftovers(path);
}

void SettingsStore::save(const QString& path, const Settings& settings, QPoint windowPos,
                         QStringList& report) {
    bool saved = false;
    try {
        QByteArray bytes;
        // Something at the path that we cannot read is not replaced: the user's lines in it would be lost.
        if (m_file.read(path, bytes) != SettingsFile::ReadResult::Failed) {
            IniFile ini(bytes);
            writeKeys(settings, windowPos, ini);
            saved = m_file.replace(path, ini.toBytes());
        }
    } catch (...) {
        saved = false;
    }
    if (!saved) report.append(QStringLiteral("Save error : ") + path);
}
