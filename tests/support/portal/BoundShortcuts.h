#pragma once

#include "platform/sessionbus/PortalShortcut.h"

#include <QHash>
#include <QString>

// The shortcuts each program has bound, by app id, kept in a file as a desktop keeps them across its own
// restarts: what a program bound yesterday is listed for it today without a new question to the person.
class BoundShortcuts {
  public:
    explicit BoundShortcuts(QString path) : m_path(std::move(path)) {}

    // Reads the file; a missing file holds nothing bound. False, with the reason, for a file that cannot be
    // read or is not one of ours.
    bool load(QString* error);
    PortalShortcuts of(const QString& appId) const { return m_bound.value(appId); }
    // Binds `requested` as the app's shortcuts, each with its description. An id bound before keeps the
    // trigger it had, as the person chose it then; a new one gets its preferred trigger. Returns the
    // shortcuts as bound, or nothing with the reason when the file cannot be written.
    PortalShortcuts bind(const QString& appId, const PortalShortcuts& requested, QString* error);

  private:
    QString m_path;
    QHash<QString, PortalShortcuts> m_bound;
};
