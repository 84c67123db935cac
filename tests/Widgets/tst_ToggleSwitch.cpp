/*
 * Paints the switch into an image to check that its parts contrast, then puts it in a real window
 * to check its focus ring. Colours are judged by one distance measure with a limit of 24: parts
 * that must differ reach it, and a ring that must match the accent stays below it. The style is
 * installed once before the tests, and the light look returns after the last one.
 */
#include "FocusLook.h"
#include "Widgets/Buttons/ToggleSwitch.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/Style/FocusRing.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace {
// How far apart two colours are, the largest of the channels' differences.
int distance(QColor a, QColor b)
{
    // For (200, 10, 10) and (190, 40, 10) the differences are 10, 30 and 0, so the result is 30.
    // Alpha does not count.
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}
} // namespace

class tst_ToggleSwitch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The application takes ownership of the style.
    void initTestCase() { QApplication::setStyle(new AppStyle); }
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
        // The fill has to be opaque, because the pixels read back are compared with this same
        // colour and a translucent one would blend.
        behind.setAlpha(255);

        ToggleSwitch toggle;
        QImage image(toggle.size(), QImage::Format_ARGB32);
        image.fill(behind);
        // Without the flag for the window background, the widget does not paint over the fill, and
        // the switch lands directly on it.
        toggle.render(&image, {}, {}, QWidget::DrawChildren);

        // Beside the knob, in the middle of the track's right half.
        const QColor track = image.pixelColor(toggle.width() * 3 / 4, toggle.height() / 2);
        QVERIFY2(distance(track, behind) >= 24,
                 qPrintable(QStringLiteral("track %1 on %2").arg(track.name(), behind.name())));
        // The switch is off by default, with its knob at the left end; half the height in both
        // directions is the middle of that rounded end.
        const QColor knob = image.pixelColor(toggle.height() / 2, toggle.height() / 2);
        QVERIFY2(distance(knob, track) >= 24,
                 qPrintable(QStringLiteral("knob %1 on %2").arg(knob.name(), track.name())));
    }

    // Reached by Tab, on or off, the switch shows the program's ring outside its track.
    void tabShowsARingOnAndOff_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }

    void tabShowsARingOnAndOff()
    {
        QFETCH(bool, on);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        // The margin leaves room inside the window for a ring drawn outside the track.
        row->setContentsMargins(20, 20, 20, 20);
        auto *field = new QLineEdit;
        auto *toggle = new ToggleSwitch;
        toggle->setChecked(on);
        row->addWidget(field);
        row->addWidget(toggle);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus starts in the field as if by a mouse click, so the Tab below is the first
        // keyboard move.
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());

        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(toggle->hasFocus());
        QTRY_VERIFY(FocusRing::shownRing());
        const QColor seen = ringColourLeftOf(&window, toggle);
        const QColor accent = AppPalette::color(QStringLiteral("mac-main-default"));
        QVERIFY2(distance(seen, accent) < 24, qPrintable(seen.name()));
    }
};

QTEST_MAIN(tst_ToggleSwitch)
#include "tst_ToggleSwitch.moc"
