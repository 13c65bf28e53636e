#pragma once

#include "browser/DeleteConfirmation.h"

#include <QDialog>

class QLabel;
class QPushButton;
class SpeedButton;

// The delete confirmation in large type: the folder and the file on two lines, the question, and two buttons
// with a picture beside the one that has the focus. One instance serves the whole run.
class TOKRightDlg2 : public QDialog {
    Q_OBJECT
  public:
    explicit TOKRightDlg2(QWidget* parent = nullptr);

    // Asks about one file and waits for the answer; true only when the person chose to delete it.
    bool confirm(const QString& folder, const QString& name);

    DeleteConfirmation& state() { return m_state; }

    // The controls, by their design names, for whoever needs to find them.
    QLabel* Panel3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Panel2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Panel1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    SpeedButton* SpeedButton1 = nullptr;
    SpeedButton* SpeedButton2 = nullptr;

  public slots:
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    void connectState();
    void showCaptions();
    void showFocus();
    void FormResize();

    DeleteConfirmation m_state;
};
