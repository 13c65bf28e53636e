#pragma once

#include "core/screens/DeleteConfirmation.h"

#include <QDialog>

class KeyEcho;
class QLabel;
class QPushButton;
class PictureButton;

// The delete confirmation in large type: the folder and the file on two lines, the question, and two buttons
// with a picture beside the one that has the focus. One instance serves the whole run.
class DeleteConfirmationDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr QSize kClientSize{1700, 375};

    explicit DeleteConfirmationDialog(QWidget* parent = nullptr);

    // Asks about one file and waits for the answer; true only when the person chose to delete it.
    bool confirm(const QString& folder, const QString& name);

    DeleteConfirmation& state() { return m_state; }
    // Where a key without a command here is named; none by default.
    void setKeyEcho(KeyEcho* echo) { m_keyEcho = echo; }

    // The controls, for the tests that look at them.
    QLabel* folderPanel = nullptr;
    QLabel* folderHeading = nullptr;
    QLabel* filePanel = nullptr;
    QLabel* fileHeading = nullptr;
    QLabel* questionPanel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    PictureButton* binMarker = nullptr;
    PictureButton* exitMarker = nullptr;

  public slots:
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    void connectState();
    void showCaptions();
    void showFocus();

    DeleteConfirmation m_state;
    KeyEcho* m_keyEcho = nullptr;
};
