#include "gui/widgets/Fonts.h"
#include "platform/window/FontConfigWarmUp.h"

#include <QFontInfo>
#include <QTest>

class TestFontConfigWarmUp : public QObject {
    Q_OBJECT
  private slots:
    // Fonts asked for while the configuration is still being read beside them must be the faces asked for,
    // never a fallback picked from a configuration read only in part, and the read must end. The
    // configuration is read once per process, so the faces are asked for together, right after the start.
    void facesAskedForWhileTheConfigurationIsRead() {
        const QList<std::pair<QFont, QString>> faces = {
            {Fonts::gothic(32, true), QStringLiteral("IPAPGothic")},
            {Fonts::gothic(12), QStringLiteral("IPAPGothic")},
            {Fonts::sans(45), QStringLiteral("DejaVu Sans")},
        };
        QStringList got;
        {
            const FontConfigWarmUp warmUp;
            for (const auto& [font, family] : faces)
                got.append(QFontInfo(font).family());
        }
        for (qsizetype i = 0; i < faces.size(); ++i)
            QCOMPARE(got.at(i), faces.at(i).second);
    }
};

QTEST_MAIN(TestFontConfigWarmUp)
#include "tst_FontConfigWarmUp.moc"
