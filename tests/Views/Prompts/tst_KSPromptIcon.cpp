/*
 * Checks which picture a prompt's icon uses and how it is painted. prompt() inserts a prompt into
 * a store fixture and KSPromptIcon is built on it. The tests then read either choice(), which
 * tells the prompt's own SVG from a named asset, or the image from render(), whose pixels the two
 * counting helpers examine. The fixture lasts for the whole run, so prompts of earlier tests stay
 * in it; the tests work on the pointers they get back and look nothing up by id.
 */
#include "../../Store/StoreFixture.h"

#include "Store/Entities/AIPrompt.h"
#include "Views/Prompts/KSPromptIcon.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QTest>

namespace {
// A filled square over the whole icon.
const QString kSquare = QStringLiteral(
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><rect width='20' height='20'/></svg>");

// Pixels at least half covered (the edges' colours are rounded in premultiplied form).
int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Stored premultiplied, a colour loses precision as alpha falls: red 200 at alpha 128
            // is kept as 100 and reads back as 199. The tolerance of 2 absorbs that; much fainter
            // pixels would be further off and are not counted.
            if (pixel.alpha() >= 128 && qAbs(pixel.red() - color.red()) <= 2 &&
                qAbs(pixel.green() - color.green()) <= 2 && qAbs(pixel.blue() - color.blue()) <= 2)
                ++count;
        }
    }
    return count;
}

int coveredPixels(const QImage &image)
{
    // The alpha limit is that of pixelsOf(), so the two counts are equal exactly when every
    // covered pixel has the colour.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).alpha() >= 128 ? 1 : 0;
    }
    return count;
}
} // namespace

class tst_KSPromptIcon : public QObject
{
    Q_OBJECT
private:
    StoreFixture m_store;

    AIPrompt *prompt(const QString &uniqueId, const QVariant &key, const QString &name,
                     const QString &svg = {})
    {
        auto *made = m_store.view()->insert<AIPrompt>();
        made->setUniqueId(uniqueId);
        // The key goes in through setValue() because it may be a null QVariant, as it is for the
        // prompts with negative ids.
        made->setValue(QStringLiteral("key"), key);
        made->setName(name);
        if (!svg.isEmpty())
            made->setSvgIconXml(svg);
        return made;
    }

private Q_SLOTS:
    void chosenIcon_data()
    {
        QTest::addColumn<QString>("uniqueId");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QString>("asset"); // empty: the prompt's SVG
        QTest::newRow("preset with SVG") << "1" << QVariant("explain_this") << kSquare << "";
        // A custom prompt gets the custom asset even with a valid SVG. For a preset, the same
        // asset is the fallback when its SVG cannot be used.
        QTest::newRow("custom key with SVG")
            << "2" << QVariant("custom_1") << kSquare << "prompt_setting_custom";
        QTest::newRow("preset with bad SVG") << "3" << QVariant("summarize") << "<svg>not"
                                             << "prompt_setting_custom";
        // This SVG is well formed but draws an image from a file path, and the icon falls back to
        // the asset.
        QTest::newRow("preset SVG naming a file")
            << "4" << QVariant("summarize")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'><image href='/tmp/a.png'/></svg>"
            << "prompt_setting_custom";
        QTest::newRow("formatting with bad SVG") << "5" << QVariant("formatting") << "<svg"
                                                 << "format_icon";
        QTest::newRow("local formatting") << "-8" << QVariant() << ""
                                          << "format_icon";
    }
    void chosenIcon()
    {
        QFETCH(QString, uniqueId);
        QFETCH(QVariant, key);
        QFETCH(QString, svg);
        QFETCH(QString, asset);
        KSPromptIcon icon(prompt(uniqueId, key, QStringLiteral("Name"), svg), Qt::red);
        QCOMPARE(icon.choice().assetName, asset);
        QCOMPARE(icon.choice().kind,
                 asset.isEmpty() ? PromptIcons::Choice::Kind::Svg : PromptIcons::Choice::Kind::Asset);
    }

    // Every part of the icon takes the render colour, at the screen's pixel ratio.
    void drawnInTheRenderColour()
    {
        KSPromptIcon preset(prompt("1", QStringLiteral("translate"), QStringLiteral("Translate"), kSquare),
                            QColor(200, 0, 0));
        // The icon measures 16 by 16, so ratio 2 gives 32 by 32 pixels, and all 1024 must have the
        // colour: the square names no fill of its own and covers the whole icon.
        const QImage red = preset.render(2);
        QCOMPARE(red.size(), QSize(32, 32));
        QCOMPARE(red.devicePixelRatio(), 2.0);
        QCOMPARE(pixelsOf(red, QColor(200, 0, 0)), 32 * 32);
        preset.setRenderColor(QColor(0, 0, 180));
        QCOMPARE(pixelsOf(preset.render(1), QColor(0, 0, 180)), 16 * 16);

        KSPromptIcon custom(prompt("2", QStringLiteral("custom_1"), QStringLiteral("W")), QColor(0, 150, 0));
        KSPromptIcon untitled(prompt("3", QStringLiteral("custom_2"), QString()), QColor(0, 150, 0));
        // Neither prompt has an SVG. The one named "W" must cover more pixels than the one without
        // a name, and whatever it covers must have the colour, the part added for the name
        // included.
        const QImage lettered = custom.render(2);
        const QImage bare = untitled.render(2);
        QVERIFY(coveredPixels(bare) > 0); // the generic image
        QVERIFY(coveredPixels(lettered) > coveredPixels(bare));
        QCOMPARE(pixelsOf(lettered, QColor(0, 150, 0)), coveredPixels(lettered));
    }

    void followsTheStoredIcon()
    {
        AIPrompt *stored = prompt("1", QStringLiteral("translate"), QStringLiteral("Translate"));
        KSPromptIcon icon(stored, Qt::black);
        QCOMPARE(icon.choice().assetName, QStringLiteral("prompt_setting_custom"));
        // The stored prompt changes after the icon was built, and choice() must show it without a
        // turn of the event loop.
        stored->setSvgIconXml(kSquare);
        QCOMPARE(icon.choice().kind, PromptIcons::Choice::Kind::Svg);
    }

    // Icon rows in both looks for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR not set");
        const QString glyph = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                                             "<path d='M2 3h12v2H2zM2 7h9v2H2zM2 11h12v2H2z'/></svg>");
        const QList<AIPrompt *> prompts{
            prompt("1", QStringLiteral("explain_this"), QStringLiteral("Explain"), glyph),
            prompt("-8", QVariant(), QStringLiteral("Formatting")),
            prompt("2", QStringLiteral("custom_1"), QStringLiteral("Tidy up")),
            prompt("3", QStringLiteral("custom_2"), QString::fromUtf8("Écrire")),
            prompt("4", QStringLiteral("summarize"), QStringLiteral("Summarize"), QStringLiteral("<svg")),
            prompt("-6", QVariant(), QStringLiteral("Translate")),
        };
        for (const auto &[look, name] : {std::pair{AppPalette::Look::Light, QStringLiteral("light")},
                                         std::pair{AppPalette::Look::Dark, QStringLiteral("dark")}}) {
            // The look goes first because the icons take their colour from the row's palette when
            // they are built. The dark look stays applied after the loop, so a test placed after
            // this one would start in it.
            AppPalette::apply(*qApp, look);
            QWidget row;
            auto *layout = new QHBoxLayout(&row);
            layout->setSpacing(12);
            for (AIPrompt *each : prompts) {
                // `row` owns the icons as their parent, so they go with it at the end of each
                // pass; the prompts stay with the store.
                auto *icon = new KSPromptIcon(each, row.palette().color(QPalette::WindowText), &row);
                icon->setIconSize(QSize(24, 24));
                layout->addWidget(icon);
            }
            row.setAutoFillBackground(true);
            row.adjustSize();
            QVERIFY(row.grab().save(QDir(dir).filePath(QStringLiteral("prompt-icons-%1.png").arg(name))));
        }
    }
};

QTEST_MAIN(tst_KSPromptIcon)
#include "tst_KSPromptIcon.moc"
