#include "platform/window/WaylandActivation.h"

#include "platform/process/EnvironmentLock.h"

#include <QtGlobal>

#include <algorithm>
#include <mutex>

namespace WaylandActivation {

namespace {
constexpr char kTokenVariable[] = "XDG_ACTIVATION_TOKEN";
}

QByteArray tokenFrom(const QByteArray& received) {
    if (received.size() > kMaxTokenSize) return {};
    // A token is handed to the compositor and put into the environment: only plain printable characters.
    const bool plain =
        std::all_of(received.begin(), received.end(), [](char c) { return c > ' ' && c < 0x7f; });
    return plain ? received : QByteArray();
}

void activateWith(const QByteArray& token, const std::function<void()>& requestActivate) {
    if (token.isEmpty()) {
        requestActivate();
        return;
    }
    // Held until the token is gone again: a program started meanwhile would take it along and spend it.
    const std::unique_lock environment(environmentLock());
    qputenv(kTokenVariable, token);
    requestActivate();
    // A compositor without the activation protocol leaves the token where it was put.
    qunsetenv(kTokenVariable);
}

} // namespace WaylandActivation
