#include "platform/window/WaylandActivation.h"

#include <QtGlobal>

namespace WaylandActivation {

namespace {
constexpr char kTokenVariable[] = "XDG_ACTIVATION_TOKEN";
}

void activateWith(const QByteArray& token, const std::function<void()>& requestActivate) {
    if (token.isEmpty()) {
        requestActivate();
        return;
    }
    qputenv(kTokenVariable, token);
    requestActivate();
    // A compositor without the activation protocol leaves the token where it was put.
    qunsetenv(kTokenVariable);
}

} // namespace WaylandActivation
