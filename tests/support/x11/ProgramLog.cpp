/*
 * Reads the program's log by clicking its log button and view, selecting everything, then polling
 * the X primary selection every 50 ms for up to kLogWaitMs.
 */
#include "ProgramLog.h"

#include "ForeignWindow.h"
#include "ProgramUnderTest.h"

#include <QDeadlineTimer>
#include <QTest>

namespace {

constexpr int kLogWaitMs = 10000;

} // namespace

QString logOf(RunningProgram& run, const QString& display) {
    // Any failed step gives an empty log.
    if (!run.click(kLogButton) || !run.click(kLogView) || !run.pressKeys({QStringLiteral("ctrl+a")}))
        return {};
    return selectedText(display);
}

QString selectedText(const QString& display) {
    ForeignWindow other(display);
    QDeadlineTimer deadline(kLogWaitMs);
    QString log;
    while ((log = other.primarySelection()).isEmpty() && !deadline.hasExpired())
        QTest::qWait(50);
    return log;
}
