/*
 * Holds Selvora's name on the bus, its playback status words, and the mapping from announced key
 * names to slot steps.
 */
#include "platform/sessionbus/MediaKeyWords.h"

namespace MediaKeyWords {

const QString kApplication = QStringLiteral("selvora");

QString playbackStatus(bool offered) {
    return offered ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

int stepOf(const QString& application, const QString& key) {
    // Checked first, so another application's "Next" gives 0.
    if (application != kApplication) return 0;
    if (key == QLatin1String("Next")) return +1;
    if (key == QLatin1String("Previous")) return -1;
    return 0;
}

} // namespace MediaKeyWords
