#include "platform/sessionbus/LegacyMediaKeys.h"

#include "core/input/DesktopMediaKeys.h"
#include "platform/sessionbus/MediaKeyWords.h"

#include <QDBusMessage>
#include <QDBusPendingCall>

namespace {

const QStringList kServices = {QStringLiteral("org.gnome.SettingsDaemon.MediaKeys"),
                               QStringLiteral("org.gnome.SettingsDaemon")};
const QString kPath = QStringLiteral("/org/gnome/SettingsDaemon/MediaKeys");
const QString kInterface = QStringLiteral("org.gnome.SettingsDaemon.MediaKeys");

} // namespace

LegacyMediaKeys::LegacyMediaKeys(const QDBusConnection& bus, DesktopMediaKeys& keys, QObject* parent)
    : QObject(parent), m_bus(bus), m_keys(keys) {
    m_daemons.setConnection(m_bus);
    m_daemons.setWatchMode(QDBusServiceWatcher::WatchForRegistration);
    m_daemons.setWatchedServices(kServices);
    // No sender in the match: one daemon may own both names, and a signal must still arrive once.
    m_bus.connect(QString(), kPath, kInterface, QStringLiteral("MediaPlayerKeyPressed"), this,
                  SLOT(keyPressed(QString, QString)));
    connect(&keys, &DesktopMediaKeys::offerChanged, this, &LegacyMediaKeys::offer);
    // A daemon that starts again has forgotten the grab.
    connect(&m_daemons, &QDBusServiceWatcher::serviceRegistered, this, [this](const QString& service) {
        if (m_keys.isOffered()) grabAt(service);
    });
    if (keys.isOffered()) offer(true);
}

void LegacyMediaKeys::keyPressed(const QString& application, const QString& key) {
    const int step = MediaKeyWords::stepOf(application, key);
    if (step > 0) m_keys.next();
    if (step < 0) m_keys.previous();
}

void LegacyMediaKeys::offer(bool offered) {
    for (const QString& service : kServices) {
        if (offered)
            grabAt(service);
        else
            call(service, QStringLiteral("ReleaseMediaPlayerKeys"), {MediaKeyWords::kApplication});
    }
}

// Time 0 asks the daemon to take the moment of the call, which puts Selvora ahead of every earlier grab.
void LegacyMediaKeys::grabAt(const QString& service) {
    call(service, QStringLiteral("GrabMediaPlayerKeys"), {MediaKeyWords::kApplication, 0u});
}

// Most desktops have neither daemon: the call then fails at the bus at once, and nobody needs to hear of it.
// No daemon is started for the call either.
void LegacyMediaKeys::call(const QString& service, const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, kPath, kInterface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    m_bus.asyncCall(message);
}
