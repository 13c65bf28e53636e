/*
 * Builds the test's world in the constructor: nine files under slot1, then settings for slot 1
 * with entry kStartEntry and the .mp4 extension.
 */
#include "NineFilesFixture.h"

NineFilesFixture::NineFilesFixture(const DisplaySession& display, const QByteArray& homeKey)
    : RealProgramFixture(display) {
    VERIFY_FIXTURE(*this);
    for (int i = 1; i <= 9; ++i)
        tree.file(QStringLiteral("slot1/e%1.mp4").arg(i).toUtf8());
    StartSettings settings = startSettings(1, kStartEntry);
    settings.extensions(".mp4");
    if (!homeKey.isEmpty()) settings.setting("home_key", homeKey);
    QVERIFY(writeSettings(settings));
}

void NineFilesFixture::secondStart(QElapsedTimer& asked) {
    auto second = start();
    QVERIFY2(second->waitForExit(), second->diagnostics().constData());
    QVERIFY2(second->exitedWith(0), second->diagnostics().constData());
    // The timer starts only after the second copy has ended, so asked counts from its exit.
    asked.start();
}
