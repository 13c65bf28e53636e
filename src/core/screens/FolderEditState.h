#pragma once

#include "core/input/InputReceiver.h"
#include "core/rules/Limits.h"

#include <QObject>
#include <QStringList>

// The Folder Edit dialog without its window: the ten slot paths being edited, the copy they return to on
// revert, the selected slot and the marker beside it, whether the selected row was typed in since its cell
// was entered, which control holds the focus, and what keys and buttons do. The dialog widget draws this and
// reports edits, clicks and where a click put the focus.
class FolderEditState : public QObject, public InputReceiver {
    Q_OBJECT
  public:
    static constexpr int kEditLimit = 250; // a typed value is cut to this when its cell is left

    // The controls that can hold the focus, in their tab order: the list (the selected row's editor) and
    // the three buttons.
    enum class Control { List, OK, Cancel, Revert };
    Q_ENUM(Control)

    explicit FolderEditState(QObject* parent = nullptr);

    // The captions of the list's title row, and the fixed key of each data row ("folder1".."folder10").
    static QString keyTitle();
    static QString valueTitle();
    static QString keyOf(int slot);

    // Takes the ten slot paths (slot 1 first) as the rows and as the revert copy, selects a slot and puts the
    // focus on the list.
    void fill(const QStringList& slotPaths, int selectedSlot);

    // The path in a slot's row, 1..10; empty outside.
    QString value(int slot) const;
    // A row's new value from anywhere but typing: a drop, the cut at the limit. When it is the selected
    // row, what was typed there no longer counts as typed.
    void setValue(int slot, const QString& value);
    // The person typed in the selected row's cell; the value stands as typed while the cell is being edited.
    void type(const QString& value);

    // The slot selected in the list, 1..10, or 0 when none is.
    int selectedSlot() const { return m_selected; }
    // A slot outside 1..10 leaves no row selected. The selected row's cell is entered afresh.
    void selectSlot(int slot);
    // The slot whose drop marker shows: the selected one, or 0 when none is.
    int markerSlot() const;

    // The selected row's value is held to the edit limit: a value over it is cut to it.
    void validate();
    // The selected row's cell is left, whichever way: typing in it is held to the limit.
    void leaveCell();
    // Every row back to its value at the fill; the selection stays.
    void revert();
    Control focus() const { return m_focus; }
    // The button Return presses: the focused one, or OK while the list has the focus. The dialog draws it as
    // its default button.
    Control defaultButton() const { return m_focus == Control::List ? Control::OK : m_focus; }
    // The focus moved to a control by anything but a key, such as a click. Leaving the list leaves its cell.
    void focusReceived(Control control);
    // A button clicked, or pressed by a key: OK asks for the dialog to be accepted, Cancel for it to be
    // cancelled, and revert takes every row back and returns the focus to the list. The list is no button.
    void press(Control control);

    // Runs what the dialog's key table says for the control that has the focus; false when the input means
    // nothing here. On the list the arrows and page keys move the selection, leaving the edited cell first,
    // and Return presses OK; on a button Return and the space bar press it; Tab and, on a button, the arrows
    // move the focus; Esc and the pad's "back" cancel.
    bool take(const Input& input) override;
    // A folder or file dropped on the dialog fills the selected row with the folder it stands for; a long
    // path is cut first, as every slot path is.
    void drop(const QString& droppedPath);

  signals:
    // Row values changed (slot 1..10), or 0 for all rows.
    void valuesChanged(int slot);
    void selectionChanged(int slot);
    void focusChanged(FolderEditState::Control control);
    void acceptRequested();
    void cancelRequested();

  private:
    static bool isSlot(int slot) { return slot >= 1 && slot <= Limits::kSlotCount; }
    void setFocus(Control control);
    void moveFocus(int step);

    QStringList m_values;
    QStringList m_revertCopy;
    int m_selected = 1;
    bool m_cellEdited = false;
    Control m_focus = Control::List;
};
