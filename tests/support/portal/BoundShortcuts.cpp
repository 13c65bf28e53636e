/*
 * Keeps the bindings in a JSON object mapping each app id to an array of objects with id,
 * description and trigger_description. load fills the in-memory table from that file; bind writes
 * a whole new file with one app's list replaced and only then updates the table, so a failed write
 * leaves file and table as they were.
 */
#include "BoundShortcuts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const QString kId = QStringLiteral("id");
const QString kDescription = QStringLiteral("description");
const QString kTrigger = QStringLiteral("trigger_description");

QString text(const PortalShortcut& shortcut, const QString& key) {
    return shortcut.properties.value(key).toString();
}

PortalShortcut boundShortcut(const QString& id, const QString& description, const QString& trigger) {
    return {id, {{kDescription, description}, {kTrigger, trigger}}};
}

} // namespace

bool BoundShortcuts::load(QString* error) {
    QFile file(m_path);
    // A missing file counts as success with nothing added.
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(m_path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Text that does not parse yields a null document, so this one check also catches broken JSON,
    // not just a top-level array.
    if (!document.isObject()) {
        *error = QStringLiteral("%1 is no state of ours: %2").arg(m_path, parseError.errorString());
        return false;
    }
    const QJsonObject apps = document.object();
    for (auto app = apps.begin(); app != apps.end(); ++app) {
        PortalShortcuts shortcuts;
        // A value that is not an array reads as an empty one, so the app is listed with no
        // shortcuts; an entry that is not an object gives empty strings.
        for (const QJsonValue& entry : app.value().toArray()) {
            const QJsonObject shortcut = entry.toObject();
            shortcuts.append(boundShortcut(shortcut.value(kId).toString(),
                                           shortcut.value(kDescription).toString(),
                                           shortcut.value(kTrigger).toString()));
        }
        m_bound.insert(app.key(), shortcuts);
    }
    return true;
}

PortalShortcuts BoundShortcuts::bind(const QString& appId, const PortalShortcuts& requested, QString* error) {
    const PortalShortcuts before = m_bound.value(appId);
    PortalShortcuts bound;
    for (const PortalShortcut& shortcut : requested) {
        // The description always comes from the request; the trigger does only for ids not bound
        // before. With "play" bound to Ctrl+P, a request for play preferring F5 keeps Ctrl+P,
        // while a new "stop" gets its preferred trigger. Ids bound before but not requested now
        // are dropped.
        QString trigger = text(shortcut, QStringLiteral("preferred_trigger"));
        for (const PortalShortcut& earlier : before)
            if (earlier.id == shortcut.id) trigger = text(earlier, kTrigger);
        bound.append(boundShortcut(shortcut.id, text(shortcut, kDescription), trigger));
    }

    QJsonObject apps;
    // A copy, so m_bound stays untouched until the file is committed.
    auto all = m_bound;
    all.insert(appId, bound);
    for (auto app = all.cbegin(); app != all.cend(); ++app) {
        QJsonArray shortcuts;
        for (const PortalShortcut& shortcut : app.value())
            shortcuts.append(QJsonObject{{kId, shortcut.id},
                                         {kDescription, text(shortcut, kDescription)},
                                         {kTrigger, text(shortcut, kTrigger)}});
        apps.insert(app.key(), shortcuts);
    }
    QSaveFile file(m_path);
    // QSaveFile replaces the file only on commit, so a failed write keeps the old file whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(apps).toJson()) < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString());
        // On failure an empty list comes back, which only the error text tells apart from binding
        // nothing.
        return {};
    }
    m_bound = all;
    return bound;
}
