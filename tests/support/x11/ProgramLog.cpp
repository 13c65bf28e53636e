#include "ProgramLog.h"

#include "ForeignWindow.h"
#include "ProgramUnderTest.h"

#include <QDeadlineTimer>
#include <QTest>

namespace {

constexpr int kLogWaitMs = 10000;
// Where the log button and the log view are in the window's client area.
const QPoint kLogButton(1710, 28);
const QPoint kLogView(1297, 54);

} // namespace

QString logOf(RunningProgram& run, const QString& display) {
    if (!run.click(kLogButton) || !run.click(kLogView) || !run.pressKeys({QStringLiteral("ctrl+a")}))
        return {};
    ForeignWindow other(display);
    QDeadlineTimer deadline(kLogWaitMs);
    QString log;
    while ((log = other.primarySelection()).isEmpty() && !deadline.hasExpired())
        QTest::qWait(50);
    return log;
}
