#pragma once

#include <QMap>
#include <QString>

// The remote control's keymap in remote/, as ir-keytable reads it: its protocol and its scancodes with the
// Linux key each one sends, the keys' codes looked up in the kernel's own header.
class RemoteKeymap {
  public:
    static constexpr const char* kCodesHeader = "/usr/include/linux/input-event-codes.h";

    explicit RemoteKeymap(const QString& path);

    bool isValid() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }
    QString path() const { return m_path; }

    QString protocol() const { return m_protocol; }
    QString variant() const { return m_variant; }
    // Scancode → key name ("KEY_ENTER").
    const QMap<quint32, QString>& scancodes() const { return m_scancodes; }

    // The kernel's code for a key name, -1 for a name the header does not define.
    static int keyCode(const QString& keyName);

  private:
    void read();

    QString m_path;
    QString m_error;
    QString m_protocol;
    QString m_variant;
    QMap<quint32, QString> m_scancodes;
};
