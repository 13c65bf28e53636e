#include "Browser.h"

#include "PathRules.h"
#include "ScanRules.h"
#include "TextRules.h"

#include <QFile>

namespace {

QString number(int value) {
    return QString::number(value);
}

} // namespace

Browser::Browser(FolderEnumerator& folders, FileOpener& opener, FileRemover& remover,
                 SettingsFile& settingsFile, QObject* parent)
    : QObject(parent), m_folders(folders), m_opener(opener), m_remover(remover), m_settings(settingsFile) {
    m_grid.setSelectionStep([this](int row) { selectionMoved(row); });
}

bool Browser::start(const StartupEnvironment& environment) {
    const bool mustEnd = environment.anotherCopyRunning;
    const QStringList& defaults = environment.defaultFolders;
    Q_ASSERT(defaults.size() == Limits::kSlotCount);

    MainState& s = m_state;
    s.currentEntryNo = 1;
    s.currentFolder = defaults.at(1);
    s.currentSlot = 1;
    s.entryNames.clear();
    s.entryNameBytes.clear();
    s.entryCount = Limits::kGridRows;
    s.slotFolders.clear();
    for (int k = 0; k <= Limits::kSlotCount; ++k) {
        s.slotFolders.append(k == 0 ? defaults.at(1) + number(k) : defaults.at(k - 1));
        s.slotEntryNo[k] = k;
        s.slotTopRow[k] = 0;
    }
    s.viewFileExt = kDefaultViewFileExt;
    for (int r = 0; r < EntryGrid::kRows; ++r)
        m_grid.setCell(0, r, QStringLiteral("  ") + number(r + 1));
    s.exePath = environment.exePath;
    s.iniPath = PathRules::withExtension(s.exePath, QStringLiteral(".ini"));
    if (!mustEnd) m_settings.removeUnfinishedSaves(s);
    const QSize window = environment.clientSize + environment.frame;
    s.startPosX = -1;
    s.startPosY = -1;

    if (!m_settings.load(s, m_log)) s.currentFolder = defaults.at(0);
    restoreOpenedMarks(!mustEnd);

    if (s.startPosX < 0) {
        const int d = environment.screen.width() - window.width();
        s.startPosX = d < 11 ? 1 : d - 10;
        s.startPosXLog += QStringLiteral(" -> ") + number(s.startPosX);
    }
    if (s.startPosY < 0) {
        const int d = environment.screen.height() - window.height();
        s.startPosY = d < 2 ? 1 : d / 2;
        s.startPosYLog += QStringLiteral(" -> ") + number(s.startPosY);
    }
    m_log.append(QStringLiteral("PC: Screen w=") + number(environment.screen.width()) +
                 QStringLiteral(" h=") + number(environment.screen.height()));
    m_log.append(QStringLiteral("PC: My size w=") + number(window.width()) + QStringLiteral(" h=") +
                 number(window.height()));
    m_log.append(s.startPosXLog);
    m_log.append(s.startPosYLog);

    scanFolder(s.currentFolder);
    fillGrid();
    m_grid.selectRow(s.currentEntryNo - 1);
    if (s.currentEntryNo > Limits::kFullyVisibleRows)
        m_grid.setTopRow(s.currentEntryNo - 1 - Limits::kRowsAboveSavedEntry);
    setFolderCaptions(s.currentSlot);
    if (s.currentEntryNo == 1) updateIndicator(m_grid.cell(1, 0));
    return mustEnd;
}

void Browser::saveOnExit() {
    saveSettings();
}

void Browser::saveSettings() {
    m_settings.save(m_state, m_windowPosition ? m_windowPosition() : startPosition(), m_log);
}

void Browser::scanFolder(const QString& path) {
    MainState& s = m_state;
    s.entryNames.clear();
    s.entryNameBytes.clear();
    s.entryOpened.clear();
    s.entryCount = 0;
    if (TextRules::trimmed(path).isEmpty()) return;
    const QString folder = path + u'/';
    if (!m_folders.isFolder(folder)) return;
    const QString lowerViewFileExt = TextRules::lowerCase(s.viewFileExt);
    QList<EnumeratedEntry> taken;
    m_folders.firstTaken(
        folder, [&](const EnumeratedEntry& entry) { return ScanRules::takes(entry, lowerViewFileExt); },
        Limits::kGridRows, taken, s.entryOrder);
    for (const EnumeratedEntry& entry : taken) {
        s.entryNames.append(entry.name);
        s.entryNameBytes.append(entry.nameBytes);
    }
    s.entryCount = int(s.entryNames.size());
    m_listedFolder = QFile::encodeName(path);
    markListedEntries();
}

void Browser::fillGrid() {
    const QString blank(QStringLiteral(" "));
    for (int r = 0; r < EntryGrid::kRows; ++r)
        m_grid.setCell(1, r, r < m_state.entryNames.size() ? m_state.entryNames.at(r) : blank);
    showOpenedMarks();
}

void Browser::switchSlot(int n) {
    if (n < 1 || n > Limits::kSlotCount) return;
    enterSlot(n);
}

void Browser::stepSlot(int delta) {
    if (delta > 0 && m_state.currentSlot == Limits::kSlotCount) return;
    if (delta <= 0 && m_state.currentSlot < 2) return;
    enterSlot(m_state.currentSlot + delta);
}

void Browser::enterSlot(int n) {
    MainState& s = m_state;
    s.slotEntryNo[s.currentSlot] = s.currentEntryNo;
    s.slotTopRow[s.currentSlot] = m_grid.topRow();
    s.currentSlot = n;
    setFolderCaptions(n);
    s.currentFolder = s.slotFolders.at(n);
    s.currentEntryNo = s.slotEntryNo[n];
    scanFolder(s.currentFolder);
    fillGrid();
    m_grid.selectRow(s.currentEntryNo - 1);
    m_grid.setTopRow(s.slotTopRow[n]);
}

void Browser::setFolderCaptions(int slot) {
    m_folderButtonCaption = QStringLiteral("  ") + number(slot);
    m_folderLabelCaption = m_state.slotFolders.at(slot);
    emit captionsChanged();
}

IndicatorKind Browser::indicatorKindOf(const QString& text) {
    if (text == u" ") return IndicatorKind::NoEntry;
    if (text.contains(u'.') && text != u"..") return IndicatorKind::File;
    return IndicatorKind::Folder;
}

void Browser::updateIndicator(const QString& text) {
    m_state.indicatorKind = indicatorKindOf(text);
    emit indicatorChanged(m_state.indicatorKind);
}

void Browser::selectionMoved(int row) {
    m_state.currentEntryNo = row + 1;
    m_curNumCaption = QStringLiteral("File ") + number(row + 1);
    emit captionsChanged();
    const IndicatorKind kind = indicatorKindOf(m_grid.cell(1, row));
    if (kind != m_state.indicatorKind) {
        m_state.indicatorKind = kind;
        emit indicatorChanged(kind);
    }
}
