#include "platform/sessionbus/PortalHomeKey.h"

#include "platform/sessionbus/PortalShortcut.h"
#include "platform/window/WaylandActivation.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <algorithm>

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kGlobalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kDescription = QStringLiteral("Bring Selvora forward");

constexpr uint kSuccess = 0;
constexpr uint kFailed = 2;

// The portal's documents give the session's handle as an object path; xdg-desktop-portal's answer to
// CreateSession has it as a string.
QString pathIn(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

// Whether the shortcuts a portal's answer lists hold the one that brings Selvora forward.
bool holdsOurShortcut(const QVariantMap& results) {
    const auto listed = qdbus_cast<PortalShortcuts>(results.value(QStringLiteral("shortcuts")));
    return std::any_of(listed.begin(), listed.end(), [](const PortalShortcut& shortcut) {
        return shortcut.id == QLatin1String(PortalHomeKey::kShortcutId);
    });
}

} // namespace

PortalHomeKey::PortalHomeKey(const QDBusConnection& bus, const QString& preferredTrigger,
                             const QString& parentWindow, const QString& windowSystem,
                             const std::function<void(const QString& line)>& report, QObject* parent)
    : QObject(parent), m_bus(bus), m_preferredTrigger(preferredTrigger), m_parentWindow(parentWindow),
      m_windowSystem(windowSystem), m_report(report) {
    registerPortalShortcutTypes();
    start();
}

void PortalHomeKey::start() {
    if (!m_bus.isConnected()) {
        unusable();
        return;
    }
    // Listening before the session exists misses none.
    if (!m_bus.connect(kPortal, kPortalPath, kGlobalShortcuts, QStringLiteral("Activated"), this,
                       SLOT(activated(QDBusMessage)))) {
        unusable();
        return;
    }
    // A portal without a backend for shortcuts leaves the interface out, and this asks in vain.
    QDBusMessage version = QDBusMessage::createMethodCall(
        kPortal, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    version << kGlobalShortcuts << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(version), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (call->isError()) {
            unusable();
            return;
        }
        const QVariantMap options{{QStringLiteral("session_handle_token"), QStringLiteral("selvora")}};
        request(QStringLiteral("CreateSession"), {}, options,
                [this](uint response, const QVariantMap& results) {
                    m_session = pathIn(results.value(QStringLiteral("session_handle")));
                    if (response != kSuccess || m_session.isEmpty()) {
                        unusable();
                        return;
                    }
                    listShortcuts();
                });
    });
}

void PortalHomeKey::listShortcuts() {
    request(QStringLiteral("ListShortcuts"), {QVariant::fromValue(QDBusObjectPath(m_session))}, {},
            [this](uint response, const QVariantMap& results) {
                if (response == kSuccess && holdsOurShortcut(results))
                    emit bound();
                else
                    bindShortcut();
            });
}

void PortalHomeKey::bindShortcut() {
    const PortalShortcuts shortcuts{{QString::fromLatin1(kShortcutId),
                                     {{QStringLiteral("description"), kDescription},
                                      {QStringLiteral("preferred_trigger"), m_preferredTrigger}}}};
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), m_parentWindow},
            {}, [this](uint response, const QVariantMap& results) {
                // The person declined, or the desktop could not, or it said yes and bound nothing
                // (Plasma 5.27 leaves the key to its settings): in each case the key does not come.
                if (response != kSuccess || !holdsOurShortcut(results)) {
                    unusable();
                    return;
                }
                emit bound();
            });
}

void PortalHomeKey::request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                            const Answer& answer) {
    // The portal answers on a request object whose path it makes from our name and the token: listening
    // there before the call, no answer can come before we listen.
    const QString token = QStringLiteral("selvora%1").arg(++m_requests);
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString expected = kPortalPath + QStringLiteral("/request/") + sender + u'/' + token;
    awaitResponse(expected, answer);

    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kGlobalShortcuts, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, expected](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *call;
                const QString path = reply.isError() ? QString() : reply.value().path();
                if (path == expected || !m_awaited.contains(expected)) return;
                const Answer answer = m_awaited.take(expected);
                m_bus.disconnect(kPortal, expected, kRequest, QStringLiteral("Response"), this,
                                 SLOT(responded(QDBusMessage)));
                if (path.isEmpty())
                    answer(kFailed, {});
                else
                    awaitResponse(path, answer); // a portal of its own ways: only its path counts
            });
}

void PortalHomeKey::awaitResponse(const QString& requestPath, const Answer& answer) {
    m_awaited.insert(requestPath, answer);
    m_bus.connect(kPortal, requestPath, kRequest, QStringLiteral("Response"), this,
                  SLOT(responded(QDBusMessage)));
}

void PortalHomeKey::responded(const QDBusMessage& response) {
    const Answer answer = m_awaited.take(response.path());
    if (!answer) return;
    m_bus.disconnect(kPortal, response.path(), kRequest, QStringLiteral("Response"), this,
                     SLOT(responded(QDBusMessage)));
    const QList<QVariant> arguments = response.arguments();
    if (arguments.size() < 2) {
        answer(kFailed, {});
        return;
    }
    answer(arguments.at(0).toUInt(), qdbus_cast<QVariantMap>(arguments.at(1)));
}

void PortalHomeKey::activated(const QDBusMessage& signal) {
    // The portal may send every session's presses to every program that listens: ours are named by our
    // session.
    const QList<QVariant> arguments = signal.arguments();
    if (m_session.isEmpty() || arguments.size() < 4 || pathIn(arguments.at(0)) != m_session ||
        arguments.at(1).toString() != QLatin1String(kShortcutId))
        return;
    const QVariantMap options = qdbus_cast<QVariantMap>(arguments.at(3));
    emit pressed(
        WaylandActivation::tokenFrom(options.value(QStringLiteral("activation_token")).toString().toUtf8()));
}

void PortalHomeKey::unusable() {
    if (m_reported) return;
    m_reported = true;
    m_report(QStringLiteral("Home key needs a desktop shortcut running selvora : ") + m_windowSystem);
}
