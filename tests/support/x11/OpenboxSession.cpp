/*
 * Starts openbox only on a running server with a valid home; errorText reports the first missing
 * piece, in that order.
 */
#include "OpenboxSession.h"

OpenboxSession::OpenboxSession(const DisplaySession& server) : m_server(server) {
    if (m_server.isRunning() && m_home.isValid())
        m_manager = std::make_unique<WindowManager>(m_server.display(), m_home.path());
}

QString OpenboxSession::errorText() const {
    if (!m_server.isRunning()) return m_server.errorText();
    if (!m_home.isValid()) return QStringLiteral("cannot create a home for openbox");
    // Both checks passed, so the manager exists here.
    return m_manager->errorText();
}
