// The commands behind keys and buttons: page steps, the first/last toggle and the key tables' dispatch.
#include "Browser.h"

void Browser::StringGrid1KeyDown(VirtualKey key, bool ctrl) {
    run(KeyMap::forKey(key));
    m_grid.navigate(key, ctrl);
}

void Browser::StringGrid1KeyPress(QChar character) {
    run(KeyMap::forCharacter(character));
}

bool Browser::selectedRowHoldsAnEntry() const {
    return m_state.FileList.size() >= m_state.CurFileNo;
}

void Browser::run(KeyMap::Binding binding) {
    using KeyMap::Command;
    switch (binding.command) {
    case Command::SwitchFolder:
        SwitchFolder(binding.argument);
        break;
    case Command::ToggleTopBottom:
        ToggleTopBottom();
        break;
    case Command::FolderEdit:
        SpeedButtonFolderClick();
        break;
    case Command::OpenSelected:
        if (selectedRowHoldsAnEntry()) OpenSelected();
        break;
    case Command::DeleteSelected:
        if (selectedRowHoldsAnEntry()) DeleteSelected();
        break;
    case Command::DeleteAny:
        DeleteSelected();
        break;
    case Command::PageBackKey:
        pageBackKey();
        break;
    case Command::PageForwardKey:
        pageForwardKey();
        break;
    case Command::NextFolder:
        StepFolder(+1);
        break;
    case Command::PreviousFolder:
        StepFolder(-1);
        break;
    case Command::None:
        break;
    }
}

// The page steps move the view first and the selection second, so that the selected row keeps its place on
// the screen; near the ends they stop short as the remote's users have learnt them.
void Browser::SpeedButton_PageUpClick() {
    if (m_grid.row() > 290) return;
    m_grid.selectRow(m_grid.row() + 1);
    if (m_grid.row() > 290) return;
    m_grid.setTopRow(m_grid.topRow() + 10);
    m_grid.selectRow(m_grid.row() + 9);
    m_state.CurFileNo = m_grid.row() + 1;
}

void Browser::SpeedButton_PageDownClick() {
    if (m_grid.row() < 11) return;
    m_grid.selectRow(m_grid.row() - 1);
    if (m_grid.topRow() >= 11) m_grid.setTopRow(m_grid.topRow() - 10);
    m_grid.selectRow(m_grid.row() - 9);
    m_state.CurFileNo = m_grid.row() + 1;
}

void Browser::pageBackKey() {
    if (m_grid.row() < 10) return;
    if (m_grid.topRow() >= 11) m_grid.setTopRow(m_grid.topRow() - 10);
    m_grid.selectRow(m_grid.row() - 9);
    m_state.CurFileNo = m_grid.row() + 1;
}

void Browser::pageForwardKey() {
    if (m_grid.row() > 290) return;
    m_grid.setTopRow(m_grid.topRow() + 10);
    m_grid.selectRow(m_grid.row() + 9);
    m_state.CurFileNo = m_grid.row() + 1;
}

void Browser::ToggleTopBottom() {
    const int count = m_state.FileCount;
    if (count <= 0) return;
    if (m_grid.row() == 0 || m_grid.row() < count / 2) {
        m_state.CurFileNo = count;
        m_grid.selectRow(count - 1);
        m_grid.setTopRow(count >= 12 ? count - 11 : 0);
    } else {
        m_state.CurFileNo = 1;
        m_grid.selectRow(0);
        m_grid.setTopRow(0);
    }
}
