/*
 * Speaks the GlobalShortcuts portal protocol over a given connection. Every method goes through
 * request, which puts a numbered handle_token into the call's options, listens for Response at the
 * request path that token predicts, makes a blocking call, and then polls the recorded responses.
 * createSession must succeed first, because bindShortcuts and listShortcuts pass m_session as the
 * session handle. Activated and Deactivated are recorded from construction and filtered by session
 * when read. Errors come back inside Answer.
 */
#include "GlobalShortcutsClient.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QTest>

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
constexpr int kPollMs = 20;

// Where the portal puts an object of this connection's with that token: under the connection's unique name
// without its colon, dots made underscores.
QString ownObjectPath(const QDBusConnection& bus, const char* kind, const QString& token) {
    // For a unique name ":1.42" and token "t", the request path is
    // /org/freedesktop/portal/desktop/request/1_42/t.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return GlobalShortcutsClient::kPortalPath + QLatin1Char('/') + QLatin1String(kind) + QLatin1Char('/') +
           sender + QLatin1Char('/') + token;
}

} // namespace

QByteArray GlobalShortcutsClient::Answer::describe() const {
    if (!error.isEmpty()) return error.toUtf8();
    QStringList results;
    // Values go through QVariant::toString, so a value it cannot turn into text, such as a nested
    // map, shows as empty after the "=".
    for (auto result = this->results.cbegin(); result != this->results.cend(); ++result)
        results.append(result.key() + QLatin1Char('=') + result.value().toString());
    return QStringLiteral("response %1 {%2}").arg(response).arg(results.join(QStringLiteral(", "))).toUtf8();
}

GlobalShortcutsClient::GlobalShortcutsClient(QDBusConnection bus) : m_bus(std::move(bus)) {
    registerPortalShortcutTypes();
    // m_listening is true only if both subscriptions succeed, and request refuses every call while
    // it is false.
    m_listening = m_events.listen(m_bus, kPortal, kPortalPath, kInterface, QStringLiteral("Activated")) &&
                  m_events.listen(m_bus, kPortal, kPortalPath, kInterface, QStringLiteral("Deactivated"));
}

GlobalShortcutsClient::Answer GlobalShortcutsClient::createSession() {
    // The token is fixed, so each createSession on one client predicts the same session path.
    const QString token = QStringLiteral("selvora_test_session");
    Answer answer = request(QStringLiteral("CreateSession"),
                            {QVariantMap{{QStringLiteral("session_handle_token"), token}}});
    if (!answer.succeeded()) return answer;
    // The portal's documents name an object path; frontends have sent the path as a string too.
    const QVariant handle = answer.results.value(QStringLiteral("session_handle"));
    m_session = handle.userType() == qMetaTypeId<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                    : handle.toString();
    // On a mismatch the response and results stay, but the error makes succeeded() false, and
    // m_session still holds the handle that came.
    if (m_session != ownObjectPath(m_bus, "session", token))
        answer.error = QStringLiteral("the session came as \"%1\", not at %2")
                           .arg(m_session, ownObjectPath(m_bus, "session", token));
    return answer;
}

GlobalShortcutsClient::Answer GlobalShortcutsClient::bindShortcuts(const PortalShortcuts& shortcuts) {
    // The options map comes last, as request needs, after an empty parent window string.
    return request(QStringLiteral("BindShortcuts"),
                   {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts),
                    QString(), QVariantMap()});
}

GlobalShortcutsClient::Answer GlobalShortcutsClient::listShortcuts() {
    return request(QStringLiteral("ListShortcuts"),
                   {QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap()});
}

QStringList GlobalShortcutsClient::shortcutEvents() const {
    QStringList events;
    // Every session's signals arrive here. The first argument picks this session's, and the second
    // is the shortcut id.
    for (const QDBusMessage& message : m_events.messages())
        if (message.arguments().value(0).value<QDBusObjectPath>().path() == m_session)
            events.append(message.member() + QLatin1Char(' ') + message.arguments().value(1).toString());
    return events;
}

// The options are the call's last argument; the handle token goes into them.
GlobalShortcutsClient::Answer GlobalShortcutsClient::request(const QString& method, QVariantList arguments) {
    Answer answer;
    if (!m_listening) {
        answer.error = QStringLiteral("cannot listen on the bus: %1").arg(m_bus.lastError().message());
        return answer;
    }
    // Each call gets a fresh token and so a fresh path: the first is selvora_test_request1.
    const QString token = QStringLiteral("selvora_test_request%1").arg(++m_requests);
    // The caller must put the options map last, because it is replaced by a copy that carries the
    // token.
    QVariantMap options = arguments.last().toMap();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.last() = options;

    // Listening before the call, on the path the token gives, so that no Response can come before it.
    const QString expected = ownObjectPath(m_bus, "request", token);
    if (!m_responses.listen(m_bus, kPortal, expected, kRequestInterface, QStringLiteral("Response"))) {
        answer.error = QStringLiteral("cannot listen on %1: %2").arg(expected, m_bus.lastError().message());
        return answer;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kInterface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kAnswerTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        answer.error =
            QStringLiteral("%1 failed: %2 %3").arg(method, reply.errorName(), reply.errorMessage());
        return answer;
    }
    const QString requestPath = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (requestPath != expected) {
        answer.error =
            QStringLiteral("%1 made its request at %2, not at %3").arg(method, requestPath, expected);
        return answer;
    }

    // The deadline starts after the call returns, so one request can take up to 10 s for the call
    // plus 10 s for the Response.
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    while (!deadline.hasExpired()) {
        // One recorder serves every request of this client, so the path picks out this call's
        // Response among earlier ones.
        for (const QDBusMessage& response : m_responses.messages()) {
            if (response.path() != expected) continue;
            answer.response = response.arguments().value(0).toUInt();
            // The results arrive as a D-Bus argument and are cast to a map here.
            answer.results = qdbus_cast<QVariantMap>(response.arguments().value(1));
            return answer;
        }
        // qWait runs the event loop, which is what lets the recorder receive the signal while this
        // loop waits.
        QTest::qWait(kPollMs);
    }
    answer.error =
        QStringLiteral("%1 had no Response at %2 within %3 ms").arg(method, expected).arg(kAnswerTimeoutMs);
    return answer;
}
