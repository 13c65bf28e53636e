/*
 * Writes a bus configuration into a temporary folder, starts dbus-daemon with it and reads the
 * address it prints. connect and environment hand that address to the test and to the program. The
 * destructor closes every named connection before it ends the daemon. Any failure in the
 * constructor leaves the address empty and an error text set, so isRunning turns false.
 */
#include "PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QSaveFile>

namespace {

// Everyone may own and send anything: the bus holds only the test and the program under test. Without
// service folders nothing is ever started on demand.
const char kConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateSessionBus::PrivateSessionBus() {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot create a folder for the bus");
        return;
    }
    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    QSaveFile config(configPath);
    // %1 in the listen line becomes the folder path, so the daemon's socket lies in the temporary
    // folder.
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QString::fromLatin1(kConfig).arg(m_dir.path()).toUtf8()) < 0 || !config.commit()) {
        m_error = QStringLiteral("cannot write %1").arg(configPath);
        return;
    }
    m_daemon.setStandardInputFile(QProcess::nullDevice());
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(kStartTimeoutMs)) {
        m_error =
            QStringLiteral("cannot start dbus-daemon (package dbus-daemon): %1").arg(m_daemon.errorString());
        return;
    }
    // The daemon prints its address once it listens.
    QDeadlineTimer deadline(kStartTimeoutMs);
    // Every wait takes what remains of one shared deadline, at least 1 ms; a daemon that dies or
    // stays silent past it fails with its error output.
    while (!m_daemon.canReadLine()) {
        if (m_daemon.state() == QProcess::NotRunning || deadline.hasExpired() ||
            !m_daemon.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            m_error = QStringLiteral("dbus-daemon gave no address: %1")
                          .arg(QString::fromLocal8Bit(m_daemon.readAllStandardError()));
            return;
        }
    }
    // The first line is the address; trimmed drops its newline.
    m_address = QString::fromLatin1(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus() {
    // Qt hands out a named connection again whatever bus it is on; the next test's bus needs new ones.
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    // A terminate first, a kill only if the daemon outlasts the timeout; the second wait lets a
    // killed daemon end before the object goes.
    if (m_daemon.state() == QProcess::NotRunning) return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(kStartTimeoutMs)) m_daemon.kill();
    m_daemon.waitForFinished(kStartTimeoutMs);
}

QDBusConnection PrivateSessionBus::connect(const QString& name) {
    // The name is kept even when the connection fails, so the destructor disconnects it too.
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

QProcessEnvironment PrivateSessionBus::environment(const QProcessEnvironment& base) const {
    QProcessEnvironment environment = base;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return environment;
}

QString ownerOf(QDBusConnection& bus, const QString& name) {
    // A failed call, as for a name nobody owns, gives an invalid reply and so an empty string.
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(name);
    return owner.isValid() ? owner.value() : QString();
}
