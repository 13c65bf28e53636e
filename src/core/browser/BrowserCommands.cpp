// The commands behind keys and buttons: page steps, the first/last toggle and the key tables' dispatch.
#include "core/browser/Browser.h"

bool Browser::take(const Input& input) {
    const MainWindowKeys::Meaning meaning = MainWindowKeys::meaningOf(input);
    // A key pressed right after a step that changes what it acts on (a slot switch, a folder entered, a file
    // removed) is meant for what the step brings, not for the list still shown until its answer.
    if (holdsInput() && meaning.hasCommand()) {
        m_heldInput.append(input);
        return true;
    }
    run(meaning.key);
    if (meaning.listMove) m_grid.move(*meaning.listMove);
    run(meaning.character);
    return meaning.hasCommand();
}

bool Browser::selectedRowHoldsAnEntry() const {
    return m_state.entryNames.size() > m_grid.row();
}

void Browser::run(MainWindowKeys::Binding binding) {
    using MainWindowKeys::Command;
    switch (binding.command) {
    case Command::SwitchSlot:
        switchSlot(binding.argument);
        break;
    case Command::ToggleFirstLast:
        toggleFirstLast();
        break;
    case Command::EditFolders:
        editFolders();
        break;
    case Command::OpenSelected:
        if (selectedRowHoldsAnEntry()) openSelected();
        break;
    case Command::DeleteSelected:
        if (selectedRowHoldsAnEntry()) deleteSelected();
        break;
    case Command::DeleteAny:
        deleteSelected();
        break;
    case Command::PageBackKey:
        pageStep(-1, PageStart::Here);
        break;
    case Command::PageForwardKey:
        pageStep(+1, PageStart::Here);
        break;
    case Command::NextSlot:
        stepSlot(+1);
        break;
    case Command::PreviousSlot:
        stepSlot(-1);
        break;
    case Command::GoUp:
        goUpUnlessAtRoot();
        break;
    case Command::ToggleLog:
        m_log.toggleVisible();
        break;
    case Command::None:
        break;
    }
}

void Browser::pageForward() {
    pageStep(+1, PageStart::WithOneRow);
}

void Browser::pageBack() {
    pageStep(-1, PageStart::WithOneRow);
}

// A page is the rows the grid shows whole. The step moves the view first and the selection second, so that
// the selected row keeps its place on the screen; near the ends it stops short as the remote's users have
// learnt it. The keys leave the page's last row to the list's own navigation, which follows them; the
// buttons take that row first, so both end a page further on.
void Browser::pageStep(int direction, PageStart start) {
    constexpr int kPage = Limits::kFullyVisibleRows;
    const bool forward = direction > 0;
    const auto stopsHere = [&](int lastBackStart) {
        return forward ? m_grid.row() > Limits::kMaxTopRow : m_grid.row() < lastBackStart;
    };
    if (start == PageStart::WithOneRow) {
        if (stopsHere(kPage + 1)) return;
        m_grid.selectRow(m_grid.row() + direction);
    }
    if (stopsHere(kPage)) return;
    if (forward)
        m_grid.setTopRow(m_grid.topRow() + kPage);
    else if (m_grid.topRow() > kPage)
        m_grid.setTopRow(m_grid.topRow() - kPage);
    m_grid.selectRow(m_grid.row() + direction * (kPage - 1));
}

void Browser::toggleFirstLast() {
    const int count = m_state.entryCount;
    if (count <= 0) return;
    if (m_grid.row() == 0 || m_grid.row() < count / 2) {
        m_grid.selectRow(count - 1);
        m_grid.setTopRow(count >= 12 ? count - 11 : 0);
    } else {
        m_grid.selectRow(0);
        m_grid.setTopRow(0);
    }
}
