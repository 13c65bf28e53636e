/*
 * Turns what the screen shows into spoken text: an entry's name cell, a slot switched to with its
 * folder, the delete question, and the waiting word. Each function reads only its arguments and
 * fixed text.
 */
#include "core/speech/Announcements.h"

#include "core/screens/IndicatorKind.h"
#include "core/rules/PathRules.h"
#include "core/screens/DeleteConfirmation.h"

namespace Announcements {

QString entry(const QString& cellText) {
    // The same test that picks the big picture, so that what is heard matches what is shown.
    switch (indicatorKindOf(cellText)) {
    case IndicatorKind::NoEntry:
        return {};
    case IndicatorKind::File:
        // As many characters as PathRules::extensionOf returns are cut from the end, leaving the
        // bare name.
        return cellText.chopped(PathRules::extensionOf(cellText).size());
    case IndicatorKind::Folder:
        break;
    }
    return cellText + QStringLiteral(" folder");
}

QString slot(int slot, const QString& folder) {
    QString last = folder;
    // Trailing slashes go first so that the last part can be found; a lone "/" is kept, so slot 4
    // on "/" gives "4, /" and on "/media/usb/" gives "4, usb".
    while (last.size() > 1 && last.endsWith(u'/'))
        last.chop(1);
    if (last.size() > 1) last = last.mid(last.lastIndexOf(u'/') + 1);
    const QString number = QString::number(slot);
    return last.isEmpty() ? number : number + QStringLiteral(", ") + last;
}

QString deleteQuestion(const QString& name) {
    return DeleteConfirmation::question() + u' ' + name;
}

QString waiting() {
    return QStringLiteral("waiting");
}

} // namespace Announcements
