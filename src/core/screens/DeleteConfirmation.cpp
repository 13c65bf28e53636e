/*
 * Holds the delete question's state and turns the key table's commands, clicks and the close box
 * into focus moves and one result. prepare() resets captions, result and focus for each question;
 * every ending goes through finish(), which stores the result before emitting finished. Focus goes
 * through setFocus(), which signals only a real change.
 */
#include "core/screens/DeleteConfirmation.h"

#include "core/input/DeleteConfirmationKeys.h"

#include <array>

namespace {

constexpr std::array kTabOrder{DeleteConfirmation::Button::OK, DeleteConfirmation::Button::Cancel};

// Any button other than OK counts as Cancel.
DeleteConfirmation::Result resultOf(DeleteConfirmation::Button button) {
    return button == DeleteConfirmation::Button::OK ? DeleteConfirmation::Result::OK
                                                    : DeleteConfirmation::Result::Cancel;
}

} // namespace

DeleteConfirmation::DeleteConfirmation(QObject* parent) : QObject(parent) {}

void DeleteConfirmation::prepare(const QString& folder, const QString& name) {
    m_folder = folder;
    m_name = name;
    m_result = Result::None;
    emit captionsChanged();
    // Whatever was chosen last time, a new question starts on OK, the first button.
    setFocus(kTabOrder.front());
}

void DeleteConfirmation::focusReceived(Button button) {
    setFocus(button);
}

bool DeleteConfirmation::take(const Input& input) {
    using DeleteConfirmationKeys::Command;
    switch (DeleteConfirmationKeys::commandOf(input)) {
    case Command::FocusNext:
        moveFocus(1);
        return true;
    case Command::FocusPrevious:
        moveFocus(-1);
        return true;
    case Command::PressFocused:
        press(m_focus);
        return true;
    case Command::GoBack:
        finish(Result::Cancel);
        return true;
    case Command::None:
        break;
    }
    return false;
}

void DeleteConfirmation::press(Button button) {
    finish(resultOf(button));
}

void DeleteConfirmation::closeRequested() {
    finish(Result::Cancel);
}

void DeleteConfirmation::moveFocus(int step) {
    const int count = int(kTabOrder.size());
    int index = 0;
    // The search ends because m_focus always holds one of the two buttons, and both are listed.
    while (kTabOrder[index] != m_focus)
        ++index;
    // The double modulo keeps negative steps in range: index 0 with step -1 gives (-1 % 2 + 2) % 2
    // = 1, which is Cancel.
    setFocus(kTabOrder[((index + step) % count + count) % count]);
}

void DeleteConfirmation::setFocus(Button button) {
    if (button == m_focus) return;
    m_focus = button;
    emit focusChanged(button);
}

void DeleteConfirmation::finish(Result result) {
    m_result = result;
    emit finished(result);
}
