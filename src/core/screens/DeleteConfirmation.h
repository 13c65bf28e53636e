#pragma once

#include "core/input/InputReceiver.h"

#include <QObject>
#include <QString>

// The delete confirmation without its window: the two captions, which button holds the focus and so which
// marker picture shows, what the keys and buttons a person on the sofa presses do, and how the question
// ends. The dialog window draws this and passes keys, clicks and its close box on.
class DeleteConfirmation : public QObject, public InputReceiver {
    Q_OBJECT
  public:
    // The buttons, in their tab order.
    enum class Button { OK, Cancel };
    Q_ENUM(Button)
    // How the question ended; the numbers are the dialog's modal results.
    enum class Result : int { None = 0, OK = 1, Cancel = 2 };
    Q_ENUM(Result)

    explicit DeleteConfirmation(QObject* parent = nullptr);

    // Starts a new question: both captions replaced, the focus back on OK, no answer yet.
    void prepare(const QString& folder, const QString& name);

    // What the dialog asks, shown above its buttons and said aloud with the file's name.
    static QString question() { return QStringLiteral("ファイルを消去 しますか？"); }

    const QString& folderCaption() const { return m_folder; }
    const QString& fileCaption() const { return m_name; }

    Button focus() const { return m_focus; }
    // The waste bin beside the OK button and the exit arrow beside Cancel: one of them, next to the focus.
    bool binMarkerVisible() const { return m_focus == Button::OK; }
    bool exitMarkerVisible() const { return m_focus == Button::Cancel; }

    Result result() const { return m_result; }

    // A button received the focus, whatever moved it there.
    void focusReceived(Button button);

    // Runs what the dialog's key table says; false when the dialog has no use for the input.
    bool take(const Input& input) override;
    // A button was clicked or pressed with the space bar.
    void press(Button button);
    // The window's close box: the same as going back.
    void closeRequested();

  signals:
    void captionsChanged();
    void focusChanged(DeleteConfirmation::Button button);
    // The question has its answer; the window closes with this result.
    void finished(DeleteConfirmation::Result result);

  private:
    void moveFocus(int step);
    void setFocus(Button button);
    void finish(Result result);

    QString m_folder;
    QString m_name;
    Button m_focus = Button::OK;
    Result m_result = Result::None;
};
