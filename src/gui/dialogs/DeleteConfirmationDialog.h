#pragma once

#include "core/screens/DeleteConfirmation.h"

#include <QDialog>
#include <QList>
#include <QMetaObject>

class KeyEcho;
class QLabel;
class QPushButton;
class PictureButton;

// The delete confirmation in large type: the folder and the file on two lines, the question, and two buttons
// with a picture beside the one that has the focus. It draws a DeleteConfirmation and passes keys, clicks and
// its close box on to it. One instance serves the whole run.
class DeleteConfirmationDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr QSize kClientSize{1700, 375};

    explicit DeleteConfirmationDialog(QWidget* parent = nullptr);

    // Shows the prepared question and waits for the answer; true only when the person chose to delete.
    bool confirm(DeleteConfirmation& question);

    // The question being asked, none between questions.
    DeleteConfirmation* question() const { return m_question; }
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
    void connectButtons();
    void attach(DeleteConfirmation& question);
    void detach();
    void showCaptions();
    void showFocus();

    DeleteConfirmation* m_question = nullptr;
    QList<QMetaObject::Connection> m_questionConnections;
    KeyEcho* m_keyEcho = nullptr;
};
