/*
 * Answers the test's calls at /test by forwarding each one to the GlobalShortcutsBackend it was
 * given. Presses, bind calls and live sessions come back as u replies.
 */
#include "TestControls.h"

#include <QDBusMessage>

namespace {

const char kXml[] = R"(<interface name="org.selvora.test.ShortcutsPortal">
  <method name="Press">
    <arg type="s" name="shortcut_id" direction="in"/>
    <arg type="u" name="sessions" direction="out"/>
  </method>
  <method name="BindCount">
    <arg type="u" name="calls" direction="out"/>
  </method>
  <method name="Sessions">
    <arg type="u" name="sessions" direction="out"/>
  </method>
</interface>
)";

} // namespace

QString TestControls::introspect(const QString& path) const {
    return path == kPath ? QString::fromLatin1(kXml) : QString();
}

bool TestControls::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Messages on other interfaces, introspection among them, go back to Qt D-Bus, which builds
    // introspection from introspect().
    if (message.interface() != kInterface) return false;
    // Member and signature are matched together, so Press takes only a single string. Anything
    // else gets UnknownMethod naming the call, for example "Press(i)".
    const QString call = message.member() + QLatin1Char('(') + message.signature() + QLatin1Char(')');
    QDBusMessage reply;
    if (call == QLatin1String("Press(s)"))
        reply = message.createReply(m_backend.press(message.arguments().at(0).toString()));
    else if (call == QLatin1String("BindCount()"))
        reply = message.createReply(m_backend.bindCalls());
    else if (call == QLatin1String("Sessions()"))
        reply = message.createReply(m_backend.liveSessions());
    else
        reply = message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no method %1").arg(call));
    // The reply goes out on the connection the call came in on. Returning true keeps Qt D-Bus from
    // replying again.
    connection.send(reply);
    return true;
}
