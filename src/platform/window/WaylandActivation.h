#pragma once

#include <QByteArray>

#include <functional>

// On Wayland a window takes the focus only with a token from the compositor, which the launcher of a second
// start was given (xdg-activation). Qt's Wayland platform looks for it in XDG_ACTIVATION_TOKEN when the
// window asks for the focus, and takes it out again: so it is put there right before, on the window's thread,
// and no program Selvora starts meanwhile sees it (or the environment half changed).
namespace WaylandActivation {

// Longer than any compositor's token; what is longer, or not printable ASCII, is no token.
constexpr qsizetype kMaxTokenSize = 1024;

// The token in what a second start or the desktop handed on, or empty when it is no token.
QByteArray tokenFrom(const QByteArray& received);

// Calls requestActivate with the token in the environment; with none, as it is.
void activateWith(const QByteArray& token, const std::function<void()>& requestActivate);

} // namespace WaylandActivation
