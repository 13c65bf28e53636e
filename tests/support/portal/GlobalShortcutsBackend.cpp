/*
 * Serves the desktop side of the portal's global shortcuts as a Qt D-Bus virtual object, and
 * answers every request inside its own call. handleMessage routes each message by object path and
 * interface: calls at kPath go to the portal methods, and calls at a path held in m_sessions go to
 * the session methods. m_sessions maps each live session path to its app id; CreateSession fills
 * it and Close empties it. BindShortcuts and ListShortcuts look a session up there and read or
 * write that app id's shortcuts in the shared BoundShortcuts store. press() walks the same map to
 * send signals, so a session must be created before any bind, list or press can reach it.
 */
#include "GlobalShortcutsBackend.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>

#include <algorithm>

namespace {

const QString kShortcutsInterface = QStringLiteral("org.freedesktop.impl.portal.GlobalShortcuts");
const QString kSessionInterface = QStringLiteral("org.freedesktop.impl.portal.Session");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// createSession refuses any session path that does not start with this prefix. Such paths are
// always longer than kPath, so no path is both the portal and a session.
const QString kSessionsPrefix = GlobalShortcutsBackend::kPath + QStringLiteral("/session/");
const QString kVersion = QStringLiteral("version");
// properties() reports this as the version property on both interfaces.
constexpr uint kInterfaceVersion = 1;

// The responses of org.freedesktop.impl.portal.Request.
constexpr uint kSuccess = 0;
// These are the only two responses sent. Each one travels as the u out-argument, ahead of the
// results vardict.
constexpr uint kCancelled = 1;

// introspect() returns this for kPath. Its signatures must match the ones handleMessage accepts,
// such as "oosa{sv}" for CreateSession.
const char kShortcutsXml[] = R"xml(<interface name="org.freedesktop.impl.portal.GlobalShortcuts">
  <method name="CreateSession">
    <arg type="o" name="handle" direction="in"/>
    <arg type="o" name="session_handle" direction="in"/>
    <arg type="s" name="app_id" direction="in"/>
    <arg type="a{sv}" name="options" direction="in"/>
    <arg type="u" name="response" direction="out"/>
    <arg type="a{sv}" name="results" direction="out"/>
  </method>
  <method name="BindShortcuts">
    <arg type="o" name="handle" direction="in"/>
    <arg type="o" name="session_handle" direction="in"/>
    <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
    <arg type="s" name="parent_window" direction="in"/>
    <arg type="a{sv}" name="options" direction="in"/>
    <arg type="u" name="response" direction="out"/>
    <arg type="a{sv}" name="results" direction="out"/>
  </method>
  <method name="ListShortcuts">
    <arg type="o" name="handle" direction="in"/>
    <arg type="o" name="session_handle" direction="in"/>
    <arg type="u" name="response" direction="out"/>
    <arg type="a{sv}" name="results" direction="out"/>
  </method>
  <signal name="Activated">
    <arg type="o" name="session_handle"/>
    <arg type="s" name="shortcut_id"/>
    <arg type="t" name="timestamp"/>
    <arg type="a{sv}" name="options"/>
  </signal>
  <signal name="Deactivated">
    <arg type="o" name="session_handle"/>
    <arg type="s" name="shortcut_id"/>
    <arg type="t" name="timestamp"/>
    <arg type="a{sv}" name="options"/>
  </signal>
  <signal name="ShortcutsChanged">
    <arg type="o" name="session_handle"/>
    <arg type="a(sa{sv})" name="shortcuts"/>
  </signal>
  <property name="version" type="u" access="read"/>
</interface>
)xml";

// introspect() returns this only for paths in m_sessions, so a closed session no longer
// introspects as a session.
const char kSessionXml[] = R"xml(<interface name="org.freedesktop.impl.portal.Session">
  <method name="Close"/>
  <signal name="Closed"/>
  <property name="version" type="u" access="read"/>
</interface>
)xml";

// An argument that is not an object path gives an empty path. createSession refuses it because it
// lacks the prefix, and no other lookup finds it.
QString objectPath(const QVariant& argument) {
    return argument.value<QDBusObjectPath>().path();
}

// Milliseconds on a clock that only goes forward, as the interface leaves the base open.
quint64 timestamp() {
    // The clock starts on first use, so the first press reads close to zero and later ones count
    // up from there; the static lambda runs only once.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return quint64(clock.msecsSinceReference());
}

} // namespace

QString GlobalShortcutsBackend::introspect(const QString& path) const {
    if (path == kPath) return QString::fromLatin1(kShortcutsXml);
    if (m_sessions.contains(path)) return QString::fromLatin1(kSessionXml);
    return {};
}

// Returns true for every message it answers itself, error replies included, so Qt D-Bus adds no
// reply of its own. It returns false only for the introspection and peer interfaces, which Qt
// D-Bus handles.
bool GlobalShortcutsBackend::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    const QString path = message.path();
    const QString interface = message.interface();
    const QString member = message.member();
    const QString signature = message.signature();
    // Qt D-Bus introspects from introspect() and answers pings.
    if (interface == QLatin1String("org.freedesktop.DBus.Introspectable") ||
        interface == QLatin1String("org.freedesktop.DBus.Peer"))
        return false;
    const bool atPortal = path == kPath;
    const bool atSession = m_sessions.contains(path);
    // Properties calls go to properties() together with the interface this path carries, and
    // properties() checks the requested interface against it.
    if ((atPortal || atSession) && interface == kPropertiesInterface) {
        properties(message, atPortal ? kShortcutsInterface : kSessionInterface);
        return true;
    }
    // A method is dispatched only on its exact signature. A known name with other arguments, such
    // as CreateSession with three, gets UnknownMethod.
    if (atPortal && interface == kShortcutsInterface) {
        if (member == QLatin1String("CreateSession") && signature == QLatin1String("oosa{sv}"))
            createSession(message);
        else if (member == QLatin1String("BindShortcuts") && signature == QLatin1String("ooa(sa{sv})sa{sv}"))
            bindShortcuts(message);
        else if (member == QLatin1String("ListShortcuts") && signature == QLatin1String("oo"))
            listShortcuts(message);
        else
            m_bus.send(message.createErrorReply(QDBusError::UnknownMethod,
                                                QStringLiteral("no method %1(%2)").arg(member, signature)));
        return true;
    }
    // Closing a session forgets its path, so press() no longer reaches it. The app id's shortcuts
    // stay in the BoundShortcuts store.
    if (atSession && interface == kSessionInterface && member == QLatin1String("Close") &&
        signature.isEmpty()) {
        m_sessions.remove(path);
        m_bus.send(message.createReply());
        return true;
    }
    // Anything else, a request's Close among it: every request was answered within its call, so nothing
    // is there to close.
    m_bus.send(
        message.createErrorReply(QDBusError::UnknownObject, QStringLiteral("nothing at %1").arg(path)));
    return true;
}

// The arguments are handle, session_handle, app_id and options. Only the session path and app id
// are used; the request handle needs no object because the reply is sent here.
void GlobalShortcutsBackend::createSession(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    const QString session = objectPath(arguments.at(1));
    // A duplicate path is refused like a foreign one, with InvalidArgs. Without this check a
    // second CreateSession would silently tie a live session to a new app id.
    if (!session.startsWith(kSessionsPrefix) || m_sessions.contains(session)) {
        m_bus.send(
            message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("bad session %1").arg(session)));
        return;
    }
    m_sessions.insert(session, arguments.at(2).toString());
    m_bus.send(message.createReply({kSuccess, QVariantMap()}));
}

// The count goes up before any check, so bindCalls() also counts calls for unknown sessions and
// calls that are refused.
void GlobalShortcutsBackend::bindShortcuts(const QDBusMessage& message) {
    ++m_bindCalls;
    const QVariantList arguments = message.arguments();
    const QString session = objectPath(arguments.at(1));
    if (!m_sessions.contains(session)) {
        m_bus.send(
            message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no session %1").arg(session)));
        return;
    }
    // Both Refuse and LeaveToSettings answer without touching m_bound, so nothing is stored for
    // the app id.
    if (m_answer == Answer::Refuse) {
        m_bus.send(message.createReply({kCancelled, QVariantMap()}));
        return;
    }
    if (m_answer == Answer::LeaveToSettings) {
        m_bus.send(message.createReply(
            {kSuccess, QVariantMap{{QStringLiteral("shortcuts"), QVariant::fromValue(PortalShortcuts())}}}));
        return;
    }
    QString error;
    // Shortcuts are stored under the session's app id, not its path. Two sessions of the same app
    // therefore share one list. bind reports failure through error, which turns into a Failed
    // error reply.
    const PortalShortcuts bound =
        m_bound.bind(m_sessions.value(session), qdbus_cast<PortalShortcuts>(arguments.at(2)), &error);
    if (!error.isEmpty()) {
        m_bus.send(message.createErrorReply(QDBusError::Failed, error));
        return;
    }
    // The reply carries what bind returned, which can differ from what was asked.
    m_bus.send(message.createReply(
        {kSuccess, QVariantMap{{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}}}));
}

// Reads the store by app id, so every session of one app lists the same shortcuts.
void GlobalShortcutsBackend::listShortcuts(const QDBusMessage& message) {
    const QString session = objectPath(message.arguments().at(1));
    if (!m_sessions.contains(session)) {
        m_bus.send(
            message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no session %1").arg(session)));
        return;
    }
    m_bus.send(message.createReply(
        {kSuccess, QVariantMap{{QStringLiteral("shortcuts"),
                                QVariant::fromValue(m_bound.of(m_sessions.value(session)))}}}));
}

// version is the only property. The first argument must name this path's interface, or the reply
// is UnknownInterface. GetAll answers with a map; Get answers with the value wrapped as a v. Set,
// or any other name, gets UnknownProperty.
void GlobalShortcutsBackend::properties(const QDBusMessage& message, const QString& interface) {
    const QVariantList arguments = message.arguments();
    const QString member = message.member();
    if (arguments.value(0).toString() != interface) {
        m_bus.send(message.createErrorReply(
            QDBusError::UnknownInterface,
            QStringLiteral("no interface %1 here").arg(arguments.value(0).toString())));
    } else if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
        m_bus.send(message.createReply(QVariant::fromValue(QVariantMap{{kVersion, kInterfaceVersion}})));
    } else if (member == QLatin1String("Get") && message.signature() == QLatin1String("ss") &&
               arguments.value(1).toString() == kVersion) {
        m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(kInterfaceVersion))));
    } else {
        m_bus.send(
            message.createErrorReply(QDBusError::UnknownProperty,
                                     QStringLiteral("no property %1").arg(arguments.value(1).toString())));
    }
}

// Each live session whose app has shortcutId bound gets one Activated and one Deactivated signal.
// The count returned is of sessions reached: two sessions of one app with the id bound give 2, and
// four signals.
uint GlobalShortcutsBackend::press(const QString& shortcutId) {
    uint reached = 0;
    for (auto session = m_sessions.cbegin(); session != m_sessions.cend(); ++session) {
        const PortalShortcuts bound = m_bound.of(session.value());
        if (std::none_of(bound.cbegin(), bound.cend(),
                         [&](const PortalShortcut& shortcut) { return shortcut.id == shortcutId; }))
            continue;
        // Activated always comes before Deactivated. Each signal reads its own timestamp, so
        // Deactivated's is never smaller.
        for (const char* change : {"Activated", "Deactivated"}) {
            QDBusMessage signal =
                QDBusMessage::createSignal(kPath, kShortcutsInterface, QLatin1String(change));
            signal << QVariant::fromValue(QDBusObjectPath(session.key())) << shortcutId << timestamp()
                   << QVariantMap();
            m_bus.send(signal);
        }
        ++reached;
    }
    return reached;
}
