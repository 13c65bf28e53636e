#pragma once

#include "XClient.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QPoint>
#include <QString>

struct _XDisplay;

// Another X client dragging a list of URIs onto a window and dropping it there, as a file manager does
// through the XDND protocol: it owns the XdndSelection, announces the drag, moves over the target, drops,
// hands over the data when the target asks for it and waits for the target to finish. It runs on its own
// connection and in the caller's thread; every wait has a deadline.
class XdndSource {
  public:
    using WindowId = XClient::WindowId;

    enum class Outcome {
        Finished, // the target took the drop and said it is done with it
        Refused,  // the target did not accept the drag where it was; nothing was dropped
        Failed,   // the exchange broke down; see lastError()
    };

    explicit XdndSource(const QString& display);
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    bool isOpen() const { return m_display != nullptr && m_window != 0; }

    // The protocol version the window advertises in its XdndAware property; 0 when it takes no drops.
    int awareVersion(WindowId window);

    // Drags a text/uri-list (lines ending in CR LF) over the target top-level window at a point of the screen
    // and drops it there.
    Outcome drop(WindowId target, const QPoint& onScreen, const QByteArray& uriList, int timeoutMs);

    // What the last XdndFinished said: whether the target performed the drop.
    bool targetPerformed() const { return m_performed; }
    // The targets the drop target asked the selection for, in order, by atom name.
    QByteArrayList requestedTargets() const { return m_requested; }
    QString lastError() const { return m_error; }

  private:
    unsigned long atom(const char* name);
    QByteArray atomName(unsigned long atom);
    unsigned long serverTime();
    bool sendMessage(WindowId target, const char* type, const long (&data)[5]);
    // Serves selection requests until the target sends a client message of that type or the deadline passes;
    // the message's data in *data.
    bool awaitMessage(const char* type, WindowId target, const QDeadlineTimer& deadline, long (&data)[5]);
    void answerSelectionRequest(const void* request);

    _XDisplay* m_display = nullptr;
    WindowId m_window = 0;
    QByteArray m_data;
    QByteArrayList m_requested;
    bool m_performed = false;
    QString m_error;
};
