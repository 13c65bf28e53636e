#pragma once

#include <QTimer>

#include <functional>

class QDialog;
class QWidget;

// Runs a modal dialog through `show`, which returns once the dialog has closed; the script acts on the dialog
// once it is up, as the person would. Should the script fail to close it, a guard does, so that a broken case
// fails instead of hanging.
void runScriptedModal(QDialog& dialog, const std::function<void()>& show,
                      const std::function<void(QWidget* modal)>& script);

// Runs a script on the next modal dialog that comes up and becomes active, whenever that is: also one that
// opens later from the event loop (a game controller's button, say), wherever the test happens to wait.
// Should the script leave the dialog open, a guard closes it after ten seconds, so that a broken case fails
// instead of hanging.
class ModalScript {
  public:
    explicit ModalScript(std::function<void(QWidget* modal)> script);
    bool ran() const { return m_ran; }

  private:
    std::function<void(QWidget*)> m_script;
    QTimer m_watch;
    bool m_ran = false;
};
