#include "Widgets/Buttons/ToggleSwitch.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {
// How far apart two colours are, the largest of the channels' differences.
int distance(QColor a, QColor b)
{
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}
} // namespace

class tst_ToggleSwitch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    void offTrackShowsOnItsBackgrounds_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("background");
        for (const bool dark : {false, true}) {
            const char *look = dark ? "dark" : "light";
            // The main window's left column and the settings window's cards.
            QTest::addRow("%s, left column", look) << dark << QStringLiteral("mac-nav-bg");
            QTest::addRow("%s, settings card", look) << dark << QStringLiteral("mac-setting-bg3");
        }
    }

    void offTrackShowsOnItsBackgrounds()
    {
        QFETCH(bool, dark);
        QFETCH(QString, background);
        AppPalette::apply(*qApp, dark ? AppPalette::Look::Dark : AppPalette::Look::Light);
        QColor behind = AppPalette::color(background);
        behind.setAlpha(255);

        ToggleSwitch toggle;
        QImage image(toggle.size(), QImage::Format_ARGB32);
        image.fill(behind);
        toggle.render(&image, {}, {}, QWidget::DrawChildren);

        // Beside the knob, in the middle of the track's right half.
        const QColor track = image.pixelColor(toggle.width() * 3 / 4, toggle.height() / 2);
        QVERIFY2(distance(track, behind) >= 24,
                 qPrintable(QStringLiteral("track %1 on %2").arg(track.name(), behind.name())));
        const QColor knob = image.pixelColor(toggle.height() / 2, toggle.height() / 2);
        QVERIFY2(distance(knob, track) >= 24,
                 qPrintable(QStringLiteral("knob %1 on %2").arg(knob.name(), track.name())));
    }
};

QTEST_MAIN(tst_ToggleSwitch)
#include "tst_ToggleSwitch.moc"
