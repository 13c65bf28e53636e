#include "platform/sessionbus/MprisService.h"

#include "core/input/DesktopMediaKeys.h"
#include "platform/sessionbus/MediaKeyWords.h"
#include "platform/sessionbus/MprisAdaptors.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// RequestName flags and answers of the bus.
constexpr uint kDoNotQueue = 4;
constexpr uint kExists = 3;

QDBusMessage busCall(const QString& method, const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, method);
    call << name;
    return call;
}

const QString kBusName = QStringLiteral("org.mpris.MediaPlayer2.selvora");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

} // namespace

MprisService::MprisService(const QDBusConnection& bus, DesktopMediaKeys& keys, QObject* parent)
    : QObject(parent), m_bus(bus), m_keys(keys) {
    new MprisRootAdaptor(&m_player);
    new MprisPlayerAdaptor(&m_player, keys);
    m_bus.registerObject(kObjectPath, &m_player, QDBusConnection::ExportAdaptors);
    connect(&keys, &DesktopMediaKeys::offerChanged, this, &MprisService::offer);
    if (keys.isOffered()) offer(true);
}

MprisService::~MprisService() {
    m_bus.unregisterObject(kObjectPath);
}

// Everything goes out without waiting for answers, so that a slow bus never holds up the window. The bus
// handles one connection's messages in order, so a release sent after a request still undoes it.
void MprisService::offer(bool offered) {
    ++m_round;
    // The status changes before the name comes, so that a desktop that sees the name reads "Playing".
    announcePlaybackStatus();
    if (offered) {
        requestName(kBusName, m_round);
        return;
    }
    for (const QString& name : std::as_const(m_requested))
        m_bus.asyncCall(busCall(QStringLiteral("ReleaseName"), name));
    m_requested.clear();
}

// When someone else holds the name, the player takes the instance name MPRIS sets aside for that case.
void MprisService::requestName(const QString& name, int round) {
    QDBusMessage call = busCall(QStringLiteral("RequestName"), name);
    call << kDoNotQueue;
    m_requested.append(name);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, name, round](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                if (round != m_round || name != kBusName || !reply.isValid() || reply.value() != kExists)
                    return;
                requestName(kBusName + QStringLiteral(".instance") +
                                QString::number(QCoreApplication::applicationPid()),
                            round);
            });
}

void MprisService::announcePlaybackStatus() {
    QDBusMessage signal = QDBusMessage::createSignal(
        kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface
           << QVariantMap{{QStringLiteral("PlaybackStatus"),
                           MediaKeyWords::playbackStatus(m_keys.isOffered())}}
           << QStringList();
    m_bus.send(signal);
}
