#include "gui/widgets/FontListWarmUp.h"
#include "gui/widgets/Fonts.h"

#include <QFontInfo>
#include <QTest>

class TestFontListWarmUp : public QObject {
    Q_OBJECT
  private slots:
    // The window measures its first captions while the font list is still being read beside it: it must get
    // the faces it asks for, never a fallback picked from a list read only in part, and the wait for the list
    // must end. The list is read once per process, so the faces are asked for together, right after the
    // start.
    void facesAskedForWhileTheListIsRead() {
        const QList<std::pair<QFont, QString>> faces = {
            {Fonts::gothic(32, true), QStringLiteral("IPAPGothic")},
            {Fonts::gothic(12), QStringLiteral("IPAPGothic")},
            {Fonts::sans(45), QStringLiteral("DejaVu Sans")},
        };
        QStringList got;
        {
            const FontListWarmUp warmUp;
            for (const auto& [font, family] : faces)
                got.append(QFontInfo(font).family());
        }
        for (qsizetype i = 0; i < faces.size(); ++i)
            QCOMPARE(got.at(i), faces.at(i).second);
    }
};

QTEST_MAIN(TestFontListWarmUp)
#include "tst_FontListWarmUp.moc"
