#pragma once

#include <QByteArray>

#include <functional>

// On Wayland a window takes the focus only with a token from the compositor, which the launcher of a second
// start was given (xdg-activation). Qt's Wayland platform looks for it in XDG_ACTIVATION_TOKEN when the
// window asks for the focus, and takes it out again: so it is put there right before, on the window's thread,
// and no program Selvora starts meanwhile sees it (or the environment half changed).
namespace WaylandActivation {

// Calls requestActivate with the token in the environment; with none, as it is.
void activateWith(const QByteArray& token, const std::function<void()>& requestActivate);

} // namespace WaylandActivation
