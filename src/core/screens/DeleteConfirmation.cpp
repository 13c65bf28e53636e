#include "core/screens/DeleteConfirmation.h"

#include <array>

namespace {

enum class Action { Next, Previous, ActivateFocused, GoBack };

struct KeyRule {
    VirtualKey key;
    Action action;
};

// A remote has arrows, OK and back: the arrows walk round the buttons, so either can be reached from the
// other in one press whichever way the person tries.
constexpr std::array kKeyRules{
    KeyRule{VirtualKey::Right, Action::Next},    KeyRule{VirtualKey::Down, Action::Next},
    KeyRule{VirtualKey::Left, Action::Previous}, KeyRule{VirtualKey::Up, Action::Previous},
    KeyRule{VirtualKey::Tab, Action::Next},      KeyRule{VirtualKey::Return, Action::ActivateFocused},
    KeyRule{VirtualKey::Escape, Action::GoBack},
};

constexpr std::array kTabOrder{DeleteConfirmation::Button::OK, DeleteConfirmation::Button::Cancel};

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

bool DeleteConfirmation::keyPressed(VirtualKey key, bool shift) {
    for (const KeyRule& rule : kKeyRules) {
        if (rule.key != key) continue;
        switch (rule.action) {
        case Action::Next:
            moveFocus(key == VirtualKey::Tab && shift ? -1 : 1);
            break;
        case Action::Previous:
            moveFocus(-1);
            break;
        case Action::ActivateFocused:
            press(m_focus);
            break;
        case Action::GoBack:
            finish(Result::Cancel);
            break;
        }
        return true;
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
    while (kTabOrder[index] != m_focus)
        ++index;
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
