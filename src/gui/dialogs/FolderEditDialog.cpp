#include "gui/dialogs/FolderEditDialog.h"

#include "core/screens/FolderEditState.h"
#include "gui/widgets/DialogPlacement.h"
#include "gui/widgets/DroppedItem.h"
#include "gui/widgets/FixedSizeWindow.h"
#include "gui/widgets/Fonts.h"
#include "gui/widgets/KeyTranslation.h"
#include "gui/widgets/PictureButton.h"
#include "gui/widgets/Pictures.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kRows = Limits::kSlotCount + 1; // the title row, then one row per slot
// The list's rows and columns are measured without the grid line that follows each; Qt draws that line
// inside the cell, so every section is one pixel larger.
constexpr int kRowHeight = 44 + 1;
constexpr int kKeyColumnWidth = 268 + 1;
constexpr int kValueColumnWidth = 1071 + 1;

constexpr std::array kMarkerTops{54, 98, 143, 188, 233, 277, 322, 367, 412, 457};
constexpr int kLargeMarkerSlot = 5;

using Control = FolderEditState::Control;
// The dialog's buttons, in their tab order after the list.
constexpr std::array kButtons{Control::OK, Control::Cancel, Control::Revert};

QFont listFont() {
    QFont font = Fonts::gothic(35, true);
    font.setItalic(true);
    return font;
}

QTableWidgetItem* fixedCell(const QString& text, const QBrush& background) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(background);
    return item;
}

} // namespace

FolderEditDialog::FolderEditDialog(QWidget* parent) : QDialog(parent, FixedSizeWindow::kDialogFlags) {
    setObjectName(QStringLiteral("FolderEditDialog"));
    FixedSizeWindow::setUp(*this, QStringLiteral("Selvora Folder Edit"), kClientSize);
    // The dialog takes every drop itself, wherever it lands, so that the list and its editor never turn a
    // dragged path into typed text.
    setAcceptDrops(true);
    createList();
    createButtons();
    createMarkers();
    showSelection();
}

void FolderEditDialog::createList() {
    slotList = new QTableWidget(kRows, 2, this);
    slotList->setObjectName(QStringLiteral("slotList"));
    slotList->setGeometry(44, 0, 1345, 553);
    slotList->setFont(listFont());
    slotList->horizontalHeader()->hide();
    slotList->verticalHeader()->hide();
    slotList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    slotList->verticalHeader()->setDefaultSectionSize(kRowHeight);
    slotList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    slotList->setColumnWidth(0, kKeyColumnWidth);
    slotList->setColumnWidth(1, kValueColumnWidth);
    slotList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    slotList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    slotList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    slotList->setSelectionMode(QAbstractItemView::NoSelection);
    slotList->setWordWrap(false);
    // Tab leaves the list for the buttons instead of walking its cells.
    slotList->setTabKeyNavigation(false);
    // A path is cut off at the cell's edge like any other text; an ellipsis would hide where it ends.
    slotList->setTextElideMode(Qt::ElideNone);

    const QBrush fixedBackground = palette().button();
    slotList->setItem(0, 0, fixedCell(FolderEditState::keyTitle(), fixedBackground));
    slotList->setItem(0, 1, fixedCell(FolderEditState::valueTitle(), fixedBackground));
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot) {
        slotList->setItem(slot, 0, fixedCell(FolderEditState::keyOf(slot), fixedBackground));
        auto* value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled);
        slotList->setItem(slot, 1, value);
    }

    m_editor = new QLineEdit(slotList->viewport());
    m_editor->setObjectName(QStringLiteral("ValueEditor"));
    m_editor->setFrame(false);
    m_editor->setFont(listFont());
    m_editor->setAcceptDrops(false);
    m_editor->installEventFilter(this);
    // Giving the list the focus puts it into the editor: the selected row's value is always open for typing.
    slotList->setFocusPolicy(Qt::StrongFocus);
    slotList->setFocusProxy(m_editor);

    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_state) m_state->type(text);
    });
    connect(slotList, &QTableWidget::cellPressed, this, [this](int row, int) {
        leaveCell();
        if (m_state && row >= 1) m_state->selectSlot(row);
        slotList->setFocus(Qt::MouseFocusReason);
    });
    connect(slotList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (!m_state) return;
        if (row >= 1) m_state->selectSlot(row);
        m_state->press(Control::OK);
    });
}

void FolderEditDialog::createButtons() {
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(522, 584, 181, 41);
    okButton->setFont(Fonts::gothic(32));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(722, 584, 189, 41);
    cancelButton->setFont(Fonts::gothic(32));
    revertButton = new QPushButton(QStringLiteral("元に戻す"), this);
    revertButton->setObjectName(QStringLiteral("revertButton"));
    revertButton->setGeometry(62, 595, 129, 25);
    for (const Control control : kButtons) {
        QPushButton* button = buttonOf(control);
        // Return and the space bar reach the focused button through the dialog's key table, never through
        // Qt's own rules for a dialog's buttons.
        button->setAutoDefault(false);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, control] {
            if (m_state) m_state->press(control);
        });
    }
}

void FolderEditDialog::createMarkers() {
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot) {
        const bool large = slot == kLargeMarkerSlot;
        const QRect geometry =
            large ? QRect(0, kMarkerTops[slot - 1], 43, 41) : QRect(10, kMarkerTops[slot - 1], 33, 33);
        const QString hint = slot == 1 || large ? QStringLiteral("Drop folder line") : QString();
        auto* marker = new PictureButton(geometry, hint, this);
        marker->setObjectName(QStringLiteral("dropMarker") + QString::number(slot));
        marker->setPicture(large ? Pictures::dropLineLarge() : Pictures::dropLine());
        dropMarkers[slot - 1] = marker;
    }
}

bool FolderEditDialog::run(FolderEditState& state) {
    attach(state);
    const int result = exec();
    detach();
    return result == OK;
}

void FolderEditDialog::attach(FolderEditState& state) {
    detach();
    m_state = &state;
    m_stateConnections
        << connect(m_state, &FolderEditState::valuesChanged, this, &FolderEditDialog::showValues)
        << connect(m_state, &FolderEditState::selectionChanged, this, &FolderEditDialog::showSelection)
        << connect(m_state, &FolderEditState::focusChanged, this, &FolderEditDialog::showFocus)
        << connect(m_state, &FolderEditState::acceptRequested, this, [this] { done(OK); })
        << connect(m_state, &FolderEditState::cancelRequested, this, &FolderEditDialog::reject);
    showValues(0);
    showSelection();
    showFocus();
}

void FolderEditDialog::detach() {
    for (const QMetaObject::Connection& connection : std::as_const(m_stateConnections))
        disconnect(connection);
    m_stateConnections.clear();
    m_state = nullptr;
}

void FolderEditDialog::showValues(int slot) {
    if (!m_state) return;
    for (int row = 1; row <= Limits::kSlotCount; ++row) {
        if (slot != 0 && row != slot) continue;
        slotList->item(row, 1)->setText(m_state->value(row));
    }
    const int selected = m_state->selectedSlot();
    // Only a change from elsewhere (a drop, the cut, revert) is written into the editor; while the person
    // types, the editor already holds the value and rewriting it would move the cursor.
    if (selected != 0 && (slot == 0 || slot == selected) && m_editor->text() != m_state->value(selected))
        m_editor->setText(m_state->value(selected));
}

void FolderEditDialog::showSelection() {
    const int selected = m_state ? m_state->selectedSlot() : 0;
    const int marker = m_state ? m_state->markerSlot() : 0;
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot)
        dropMarkers[slot - 1]->setVisible(slot == marker);
    if (selected == 0) {
        m_editor->hide();
        return;
    }
    // Qt's own idea of the current cell follows, so that it draws no focus frame on another row.
    slotList->setCurrentCell(selected, 1);
    // The editor covers the value cell but leaves its grid lines showing.
    m_editor->setGeometry(slotList->visualItemRect(slotList->item(selected, 1)).adjusted(0, 0, -1, -1));
    m_editor->setText(m_state->value(selected));
    // The focus stays in the editor from row to row; its name tells a screen reader which row it is on.
    m_editor->setAccessibleName(FolderEditState::keyOf(selected));
    // As in any grid, a cell is entered with its text selected, so that typing replaces it.
    m_editor->selectAll();
    m_editor->show();
}

QWidget* FolderEditDialog::widgetOf(Control control) const {
    return control == Control::List ? static_cast<QWidget*>(m_editor) : buttonOf(control);
}

QPushButton* FolderEditDialog::buttonOf(Control control) const {
    switch (control) {
    case Control::OK:
        return okButton;
    case Control::Cancel:
        return cancelButton;
    case Control::Revert:
        return revertButton;
    case Control::List:
        break;
    }
    return nullptr;
}

std::optional<FolderEditDialog::Control> FolderEditDialog::controlOf(const QObject* object) const {
    if (object == widgetOf(Control::List)) return Control::List;
    for (const Control control : kButtons)
        if (object == buttonOf(control)) return control;
    return std::nullopt;
}

// Qt's focus follows the state's, and the button that Return presses there is drawn as the default one, as
// a dialog's default button looks. Only the look: no key ever reaches Qt's handling of a default button.
void FolderEditDialog::showFocus() {
    if (!m_state) return;
    const Control focus = m_state->focus();
    QWidget* focused = widgetOf(focus);
    const bool arriving = focusWidget() != focused;
    if (arriving) focused->setFocus(Qt::TabFocusReason);
    for (const Control control : kButtons)
        buttonOf(control)->setDefault(control == m_state->defaultButton());
    // Coming back to the list enters the selected row's cell afresh, its text selected.
    if (arriving && focus == Control::List) showSelection();
}

// The person leaves the value cell, whichever way: this is the moment a typed value is held to its limit.
void FolderEditDialog::leaveCell() {
    if (m_state) m_state->leaveCell();
}

bool FolderEditDialog::eventFilter(QObject* watched, QEvent* event) {
    // A click can move the focus too; the state hears of every move.
    const std::optional<Control> control = controlOf(watched);
    if (event->type() == QEvent::FocusIn && m_state && control) m_state->focusReceived(*control);
    if (control && *control != Control::List && event->type() == QEvent::KeyPress) {
        // Every key a focused button receives goes to the table, its own keys (Return, the space bar, the
        // arrows) included: what a button answers is the dialog's business.
        takeKey(m_state, m_keyEcho, *static_cast<QKeyEvent*>(event));
        return true;
    }
    if (watched == m_editor) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // What the dialog's table has no command for is the editor's: typing, and moving in the path.
            if (m_state && m_state->take(inputOf(*static_cast<QKeyEvent*>(event)))) return true;
            break;
        case QEvent::MouseButtonDblClick:
            // The editor lies on the selected row: a double-click there is a double-click on that row.
            if (m_state) m_state->press(Control::OK);
            return true;
        case QEvent::FocusOut: {
            // A context menu or another window taking over does not leave the cell.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) leaveCell();
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reached by the keys that the path being typed had no use for.
void FolderEditDialog::keyPressEvent(QKeyEvent* event) {
    if (!takeKey(m_state, m_keyEcho, *event)) event->ignore();
}

// Tab, wherever Qt would have taken it, moves the focus as the state says.
bool FolderEditDialog::focusNextPrevChild(bool next) {
    if (!m_state) return QDialog::focusNextPrevChild(next);
    m_state->take(Input::ofKey(VirtualKey::Tab, false, !next));
    return true;
}

void FolderEditDialog::done(int result) {
    // A cell being edited is left when the dialog closes, however it closes.
    leaveCell();
    QDialog::done(result);
}

// Esc, the pad's "back" and the close box.
void FolderEditDialog::reject() {
    done(Cancel);
}

void FolderEditDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedItem(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FolderEditDialog::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedItem(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FolderEditDialog::dropEvent(QDropEvent* event) {
    const std::optional<QString> item = droppedItem(event->mimeData());
    if (!item || !m_state) {
        event->ignore();
        return;
    }
    // The drop is settled before the row changes, so that the source hears back whatever happens next.
    event->acceptProposedAction();
    m_state->drop(*item);
}

void FolderEditDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnPrimaryScreen(*this);
    focusSelectedRow();
}

void FolderEditDialog::focusSelectedRow() {
    if (!m_state) return;
    m_state->selectSlot(m_state->selectedSlot());
    showFocus();
    showSelection();
}
