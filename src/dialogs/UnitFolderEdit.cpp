#include "UnitFolderEdit.h"

#include "DialogPlacement.h"
#include "browser/FolderEditState.h"
#include "mainwindow/DroppedItem.h"
#include "mainwindow/Fonts.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/SpeedButton.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kRows = FolderEditState::kSlots + 1; // the title row, then one row per slot
// The list's rows and columns are measured without the grid line that follows each; Qt draws that line
// inside the cell, so every section is one pixel larger.
constexpr int kRowHeight = 44 + 1;
constexpr int kKeyColumnWidth = 268 + 1;
constexpr int kValueColumnWidth = 1071 + 1;

constexpr std::array kMarkerTops{54, 98, 143, 188, 233, 277, 322, 367, 412, 457};
constexpr int kLargeMarkerSlot = 5;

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

TOKRightDlg::TOKRightDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("OKRightDlg"));
    setWindowTitle(QStringLiteral("Selvora Folder Edit"));
    setFont(Fonts::sans(12));
    // The dialog takes every drop itself, wherever it lands, so that the list and its editor never turn a
    // dragged path into typed text.
    setAcceptDrops(true);
    FormResize();
    createList();
    createButtons();
    createMarkers();
    showSelection();
}

void TOKRightDlg::createList() {
    ValueListEditor1 = new QTableWidget(kRows, 2, this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setGeometry(44, 0, 1345, 553);
    ValueListEditor1->setFont(listFont());
    ValueListEditor1->horizontalHeader()->hide();
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ValueListEditor1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    ValueListEditor1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ValueListEditor1->setColumnWidth(0, kKeyColumnWidth);
    ValueListEditor1->setColumnWidth(1, kValueColumnWidth);
    ValueListEditor1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ValueListEditor1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ValueListEditor1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueListEditor1->setSelectionMode(QAbstractItemView::NoSelection);
    ValueListEditor1->setWordWrap(false);
    // Tab leaves the list for the buttons instead of walking its cells.
    ValueListEditor1->setTabKeyNavigation(false);
    // A path is cut off at the cell's edge like any other text; an ellipsis would hide where it ends.
    ValueListEditor1->setTextElideMode(Qt::ElideNone);

    const QBrush fixedBackground = palette().button();
    ValueListEditor1->setItem(0, 0, fixedCell(FolderEditState::keyTitle(), fixedBackground));
    ValueListEditor1->setItem(0, 1, fixedCell(FolderEditState::valueTitle(), fixedBackground));
    for (int slot = 1; slot <= FolderEditState::kSlots; ++slot) {
        ValueListEditor1->setItem(slot, 0, fixedCell(FolderEditState::keyOf(slot), fixedBackground));
        auto* value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled);
        ValueListEditor1->setItem(slot, 1, value);
    }

    m_editor = new QLineEdit(ValueListEditor1->viewport());
    m_editor->setObjectName(QStringLiteral("ValueEditor"));
    m_editor->setFrame(false);
    m_editor->setFont(listFont());
    m_editor->setAcceptDrops(false);
    m_editor->installEventFilter(this);
    // Giving the list the focus puts it into the editor: the selected row's value is always open for typing.
    ValueListEditor1->setFocusPolicy(Qt::StrongFocus);
    ValueListEditor1->setFocusProxy(m_editor);

    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_state) m_state->setValue(m_state->selectedSlot(), text);
    });
    connect(ValueListEditor1, &QTableWidget::cellPressed, this, [this](int row, int) {
        leaveCell();
        if (m_state && row >= 1) m_state->selectSlot(row);
        ValueListEditor1->setFocus(Qt::MouseFocusReason);
    });
    connect(ValueListEditor1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (m_state && row >= 1) m_state->selectSlot(row);
        OKBtn->click();
    });
}

void TOKRightDlg::createButtons() {
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(522, 584, 181, 41);
    OKBtn->setFont(Fonts::gothic(32));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(722, 584, 189, 41);
    CancelBtn->setFont(Fonts::gothic(32));
    Button1 = new QPushButton(QStringLiteral("元に戻す"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(62, 595, 129, 25);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(OK); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Cancel); });
    connect(Button1, &QPushButton::clicked, this, &TOKRightDlg::Button1Click);
}

void TOKRightDlg::createMarkers() {
    for (int slot = 1; slot <= FolderEditState::kSlots; ++slot) {
        const bool large = slot == kLargeMarkerSlot;
        const QRect geometry =
            large ? QRect(0, kMarkerTops[slot - 1], 43, 41) : QRect(10, kMarkerTops[slot - 1], 33, 33);
        const QString hint = slot == 1 || large ? QStringLiteral("Drop folder line") : QString();
        auto* marker = new SpeedButton(geometry, hint, this);
        marker->setObjectName(QStringLiteral("SpeedButton") + QString::number(slot));
        marker->setPicture(large ? Pictures::dropLineLarge() : Pictures::dropLine());
        SpeedButtons[slot - 1] = marker;
    }
}

bool TOKRightDlg::run(FolderEditState& state) {
    attach(state);
    const int result = exec();
    detach();
    return result == OK;
}

void TOKRightDlg::attach(FolderEditState& state) {
    detach();
    m_state = &state;
    m_stateConnections << connect(m_state, &FolderEditState::valuesChanged, this, &TOKRightDlg::showValues)
                       << connect(m_state, &FolderEditState::selectionChanged, this,
                                  &TOKRightDlg::showSelection);
    showValues(0);
    showSelection();
}

void TOKRightDlg::detach() {
    for (const QMetaObject::Connection& connection : std::as_const(m_stateConnections))
        disconnect(connection);
    m_stateConnections.clear();
    m_state = nullptr;
}

void TOKRightDlg::showValues(int slot) {
    if (!m_state) return;
    for (int row = 1; row <= FolderEditState::kSlots; ++row) {
        if (slot != 0 && row != slot) continue;
        ValueListEditor1->item(row, 1)->setText(m_state->value(row));
    }
    const int selected = m_state->selectedSlot();
    // Only a change from elsewhere (a drop, the cut, revert) is written into the editor; while the person
    // types, the editor already holds the value and rewriting it would move the cursor.
    if (selected != 0 && (slot == 0 || slot == selected) && m_editor->text() != m_state->value(selected))
        m_editor->setText(m_state->value(selected));
}

void TOKRightDlg::showSelection() {
    const int selected = m_state ? m_state->selectedSlot() : 0;
    const int marker = m_state ? m_state->markerSlot() : 0;
    for (int slot = 1; slot <= FolderEditState::kSlots; ++slot)
        SpeedButtons[slot - 1]->setVisible(slot == marker);
    if (selected == 0) {
        m_editor->hide();
        return;
    }
    // Qt's own idea of the current cell follows, so that it draws no focus frame on another row.
    ValueListEditor1->setCurrentCell(selected, 1);
    // The editor covers the value cell but leaves its grid lines showing.
    m_editor->setGeometry(
        ValueListEditor1->visualItemRect(ValueListEditor1->item(selected, 1)).adjusted(0, 0, -1, -1));
    m_editor->setText(m_state->value(selected));
    // As in any grid, a cell is entered with its text selected, so that typing replaces it.
    m_editor->selectAll();
    m_editor->show();
}

void TOKRightDlg::moveSelection(int step) {
    if (!m_state) return;
    leaveCell();
    m_state->selectSlot(qBound(1, m_state->selectedSlot() + step, int(FolderEditState::kSlots)));
}

// The person leaves the value cell, whichever way: this is the moment a typed value is held to its limit.
// Only typing marks the editor modified; a value put there by a drop or by revert is left as it is.
void TOKRightDlg::leaveCell() {
    if (!m_state || !m_editor->isModified()) return;
    m_editor->setModified(false);
    m_state->validate();
}

bool TOKRightDlg::listKeyPressed(int key) {
    switch (key) {
    case Qt::Key_Up:
        moveSelection(-1);
        return true;
    case Qt::Key_Down:
        moveSelection(1);
        return true;
    // Every row is on screen, so a page is the whole list.
    case Qt::Key_PageUp:
        moveSelection(-FolderEditState::kSlots);
        return true;
    case Qt::Key_PageDown:
        moveSelection(FolderEditState::kSlots);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OKBtn->click();
        return true;
    default:
        return false;
    }
}

bool TOKRightDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (listKeyPressed(static_cast<QKeyEvent*>(event)->key())) return true;
            break;
        case QEvent::MouseButtonDblClick:
            // The editor lies on the selected row: a double-click there is a double-click on that row.
            OKBtn->click();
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

void TOKRightDlg::done(int result) {
    // A cell being edited is left when the dialog closes, however it closes.
    leaveCell();
    QDialog::done(result);
}

// Esc and the close box.
void TOKRightDlg::reject() {
    done(Cancel);
}

void TOKRightDlg::Button1Click() {
    if (!m_state) return;
    const int selected = m_state->selectedSlot();
    m_state->revert();
    ValueListEditor1->setFocus(Qt::OtherFocusReason);
    m_state->selectSlot(selected);
    showSelection();
}

void TOKRightDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedItem(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TOKRightDlg::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedItem(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TOKRightDlg::dropEvent(QDropEvent* event) {
    const std::optional<QString> item = droppedItem(event->mimeData());
    if (!item || !m_state) {
        event->ignore();
        return;
    }
    // The drop is settled before the row changes, so that the source hears back whatever happens next.
    event->acceptProposedAction();
    m_state->drop(*item);
}

void TOKRightDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void TOKRightDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnPrimaryScreen(*this);
    FormActivate();
}

void TOKRightDlg::FormActivate() {
    ValueListEditor1->setFocus(Qt::ActiveWindowFocusReason);
    if (m_state) m_state->selectSlot(m_state->selectedSlot());
    showSelection();
}

// The layout is drawn for one client size; the dialog keeps it whatever the window system asks.
void TOKRightDlg::FormResize() {
    if (size() != FolderEditState::kClientSize || minimumSize() != maximumSize())
        setFixedSize(FolderEditState::kClientSize);
}
