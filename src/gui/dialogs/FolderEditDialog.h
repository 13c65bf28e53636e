#pragma once

#include "core/rules/Limits.h"
#include "core/screens/FolderEditState.h"

#include <QDialog>
#include <QList>
#include <QMetaObject>

#include <array>
#include <optional>

class KeyEcho;
class QLineEdit;
class QPushButton;
class QTableWidget;
class PictureButton;

// The Folder Edit dialog: the ten folder slots as a key/value list in large type, the selected row's path
// always open for typing, a marker beside the row that a dropped folder or file fills, and a button that
// takes back every change. It draws a FolderEditState, its focus included, and passes keys, clicks, drops and
// focus moves on to it. One instance serves the whole run.
class FolderEditDialog : public QDialog {
    Q_OBJECT
  public:
    enum Result { OK = 1, Cancel = 2 };

    static constexpr QSize kClientSize{1411, 708};

    explicit FolderEditDialog(QWidget* parent = nullptr);

    // Shows the filled state and waits; true only for OK. The state keeps the edits and the selected slot
    // however the dialog closes.
    bool run(FolderEditState& state);

    // The controls, for the tests that look at them.
    QTableWidget* slotList = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* revertButton = nullptr;
    std::array<PictureButton*, Limits::kSlotCount> dropMarkers{};

    // The editor that lies over the selected row's value: it is where typing goes.
    QLineEdit* valueEditor() const { return m_editor; }
    // Where a key without a command here is named; none by default.
    void setKeyEcho(KeyEcho* echo) { m_keyEcho = echo; }

  public slots:
    void done(int result) override;
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    using Control = FolderEditState::Control;

    void createList();
    void createButtons();
    void createMarkers();
    void attach(FolderEditState& state);
    void detach();
    void showValues(int slot);
    void showSelection();
    void leaveCell();
    void showFocus();
    void focusSelectedRow();
    QWidget* widgetOf(Control control) const;
    QPushButton* buttonOf(Control control) const;
    // The control a widget of the dialog is, if it is one.
    std::optional<Control> controlOf(const QObject* object) const;

    FolderEditState* m_state = nullptr;
    QList<QMetaObject::Connection> m_stateConnections;
    QLineEdit* m_editor = nullptr;
    KeyEcho* m_keyEcho = nullptr;
};
