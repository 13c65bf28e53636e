#include "Browser.h"

#include "PathRules.h"
#include "ScanRules.h"
#include "TextRules.h"
#include "settings/SettingsStore.h"

namespace {

QString number(int value) {
    return QString::number(value);
}

} // namespace

Browser::Browser(FolderEnumerator& folders, FileOpener& opener, FileRemover& remover, QObject* parent)
    : QObject(parent), m_folders(folders), m_opener(opener), m_remover(remover) {
    m_grid.setSelectionStep([this](int row) { StringGrid1SelectCell(row); });
}

bool Browser::FormCreate(const StartupEnvironment& environment) {
    const bool mustEnd = environment.anotherCopyRunning;
    const QStringList& defaults = environment.defaultFolders;
    Q_ASSERT(defaults.size() == Limits::kSlotCount);

    MainState& s = m_state;
    s.CurFileNo = 1;
    s.CurFolder = defaults.at(1);
    s.CurFolderNo = 1;
    s.FileList.clear();
    s.FileListBytes.clear();
    s.FileCount = Limits::kGridRows;
    s.FolderTable.clear();
    for (int k = 0; k <= Limits::kSlotCount; ++k) {
        s.FolderTable.append(k == 0 ? defaults.at(1) + number(k) : defaults.at(k - 1));
        s.FolderFileNo[k] = k;
        s.FolderTopRow[k] = 0;
    }
    s.ViewFileExt = kDefaultViewFileExt;
    for (int r = 0; r < EntryGrid::kRows; ++r)
        m_grid.setCell(0, r, QStringLiteral("  ") + number(r + 1));
    s.ExePath = environment.exePath;
    s.IniPath = PathRules::withExtension(s.ExePath, QStringLiteral(".ini"));
    if (!mustEnd) RemoveUnfinishedSaves(s);
    const QSize window = kClientSize + environment.frame;
    s.StartPosX = -1;
    s.StartPosY = -1;

    if (!LoadSettings(s, m_log)) s.CurFolder = defaults.at(0);

    if (s.StartPosX < 0) {
        const int d = environment.screen.width() - window.width();
        s.StartPosX = d < 11 ? 1 : d - 10;
        s.StartPosXLog += QStringLiteral(" -> ") + number(s.StartPosX);
    }
    if (s.StartPosY < 0) {
        const int d = environment.screen.height() - window.height();
        s.StartPosY = d < 2 ? 1 : d / 2;
        s.StartPosYLog += QStringLiteral(" -> ") + number(s.StartPosY);
    }
    m_log.append(QStringLiteral("PC: Screen w=") + number(environment.screen.width()) +
                 QStringLiteral(" h=") + number(environment.screen.height()));
    m_log.append(QStringLiteral("PC: My size w=") + number(window.width()) + QStringLiteral(" h=") +
                 number(window.height()));
    m_log.append(s.StartPosXLog);
    m_log.append(s.StartPosYLog);

    ScanFolder(s.CurFolder);
    FillGrid();
    m_grid.selectRow(s.CurFileNo - 1);
    if (s.CurFileNo > 10) m_grid.setTopRow(s.CurFileNo - 6);
    setFolderCaptions(s.CurFolderNo);
    if (s.CurFileNo == 1) UpdateIndicator(m_grid.cell(1, 0));
    return mustEnd;
}

void Browser::FormDestroy() {
    saveSettings();
}

void Browser::saveSettings() {
    SaveSettings(m_state, m_windowPosition ? m_windowPosition() : startPosition(), m_log);
}

void Browser::ScanFolder(const QString& path) {
    MainState& s = m_state;
    s.FileList.clear();
    s.FileListBytes.clear();
    s.FileCount = 0;
    if (TextRules::trimmed(path).isEmpty()) return;
    const QString folder = path + u'/';
    if (!m_folders.isFolder(folder)) return;
    const QString lowerViewFileExt = TextRules::lowerCase(s.ViewFileExt);
    QList<EnumeratedEntry> taken;
    m_folders.firstTaken(
        folder, [&](const EnumeratedEntry& entry) { return ScanRules::takes(entry, lowerViewFileExt); },
        Limits::kGridRows, taken);
    for (const EnumeratedEntry& entry : taken) {
        s.FileList.append(entry.name);
        s.FileListBytes.append(entry.nameBytes);
    }
    s.FileCount = int(s.FileList.size());
}

void Browser::FillGrid() {
    const QString blank(QStringLiteral(" "));
    for (int r = 0; r < EntryGrid::kRows; ++r)
        m_grid.setCell(1, r, r < m_state.FileList.size() ? m_state.FileList.at(r) : blank);
}

void Browser::SwitchFolder(int n) {
    if (n < 1 || n > Limits::kSlotCount) return;
    enterSlot(n);
}

void Browser::StepFolder(int delta) {
    if (delta > 0 && m_state.CurFolderNo == Limits::kSlotCount) return;
    if (delta <= 0 && m_state.CurFolderNo < 2) return;
    enterSlot(m_state.CurFolderNo + delta);
}

void Browser::enterSlot(int n) {
    MainState& s = m_state;
    s.FolderFileNo[s.CurFolderNo] = s.CurFileNo;
    s.FolderTopRow[s.CurFolderNo] = m_grid.topRow();
    s.CurFolderNo = n;
    setFolderCaptions(n);
    s.CurFolder = s.FolderTable.at(n);
    s.CurFileNo = s.FolderFileNo[n];
    ScanFolder(s.CurFolder);
    FillGrid();
    m_grid.selectRow(s.CurFileNo - 1);
    m_grid.setTopRow(s.FolderTopRow[n]);
}

void Browser::setFolderCaptions(int slot) {
    m_folderButtonCaption = QStringLiteral("  ") + number(slot);
    m_folderLabelCaption = m_state.FolderTable.at(slot);
    emit captionsChanged();
}

int Browser::ClassifyNameCell(const QString& text) {
    if (text == u" ") return 0;
    if (text.contains(u'.') && text != u"..") return 3;
    return 1;
}

void Browser::UpdateIndicator(const QString& text) {
    m_state.IndicatorGlyphNo = ClassifyNameCell(text);
    emit indicatorChanged(m_state.IndicatorGlyphNo);
}

void Browser::StringGrid1SelectCell(int row) {
    m_state.CurFileNo = row + 1;
    m_curNumCaption = QStringLiteral("File ") + number(row + 1);
    emit captionsChanged();
    const int kind = ClassifyNameCell(m_grid.cell(1, row));
    if (kind != m_state.IndicatorGlyphNo) {
        m_state.IndicatorGlyphNo = kind;
        emit indicatorChanged(kind);
    }
}
