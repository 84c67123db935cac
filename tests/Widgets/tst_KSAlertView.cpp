/*
 * Builds alerts with different captions, actions and card metrics, then finds their parts by
 * object name to check layout, colours and clicks. The captions given decide which buttons exist,
 * and with them whether the line and divider are shown. Sizes are read only after the alert is
 * exposed, when its layout is settled. The look is set for the whole application, so it is put
 * back to light before each test.
 */
#include "ScreenshotLooks.h"
#include "Widgets/KSAlertView.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using OptionalText = std::optional<QString>;
// Lets an optional text travel through the test data's columns, which store their values as meta
// types. It has to stand outside the namespaces and before the first use.
Q_DECLARE_METATYPE(OptionalText)

namespace {
// Searches the whole tree below the alert, hidden widgets included, and gives null when no widget
// of that type has the name.
template <typename T> T *part(const QWidget &alert, const char *name)
{
    return alert.findChild<T *>(QString::fromLatin1(name));
}

// A part that was never made and one that is hidden both count as not shown. isVisible() is also
// false while the alert itself is hidden, so show it first.
bool shown(const QWidget &alert, const char *name)
{
    const QWidget *widget = part<QWidget>(alert, name);
    return widget && widget->isVisible();
}

// Reads the palette and not the pixels, so the colour can be checked on an alert that is never
// shown.
QColor captionColor(const QPushButton *button)
{
    return button->palette().color(QPalette::ButtonText);
}
} // namespace

class tst_KSAlertView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Some tests end in the dark look, and the next one must not inherit it.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    void buttonsForTheCaptionsGiven_data()
    {
        QTest::addColumn<OptionalText>("closeTitle");
        QTest::addColumn<OptionalText>("okTitle");
        QTest::addColumn<bool>("sideBar");
        const OptionalText none;
        // Four combinations of captions on two cards make eight rows; the prefix keeps their names
        // apart.
        for (const bool sideBar : {false, true}) {
            const char *card = sideBar ? "side bar, " : "";
            QTest::addRow("%sboth", card)
                << OptionalText(QStringLiteral("Cancel")) << OptionalText(QStringLiteral("OK")) << sideBar;
            QTest::addRow("%scancel only", card) << OptionalText(QStringLiteral("Cancel")) << none << sideBar;
            QTest::addRow("%sconfirm only", card) << none << OptionalText(QStringLiteral("OK")) << sideBar;
            QTest::addRow("%sneither", card) << none << none << sideBar;
        }
    }

    void buttonsForTheCaptionsGiven()
    {
        QFETCH(OptionalText, closeTitle);
        QFETCH(OptionalText, okTitle);
        QFETCH(bool, sideBar);
        const KSAlertView::Metrics metrics =
            sideBar ? KSAlertView::Metrics::sideBar() : KSAlertView::Metrics();
        const int cardWidth = sideBar ? 260 : KSAlertView::cardWidth;
        KSAlertView alert(metrics, QStringLiteral("delete"), QStringLiteral("Delete this chat?"),
                          QStringLiteral("It cannot be undone."), closeTitle, okTitle);
        alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        QCOMPARE(alert.width(), cardWidth);

        // One button is enough to bring the line above the row, whereas the divider needs both.
        const bool any = closeTitle || okTitle;
        QCOMPARE(shown(alert, "cancel"), closeTitle.has_value());
        QCOMPARE(shown(alert, "confirm"), okTitle.has_value());
        QCOMPARE(shown(alert, "divider"), closeTitle && okTitle);
        QCOMPARE(shown(alert, "line"), any);
        const QWidget *message = part<QLabel>(alert, "message");
        // Mapped into the alert's coordinates, so the distances hold however deeply the label is
        // nested.
        const int textBottom = message->mapTo(&alert, QPoint(0, message->height())).y();
        // Without buttons the card ends 37 points below the text, and there is no row left to
        // measure.
        if (!any) {
            QCOMPARE(alert.height() - textBottom, 37);
            return;
        }
        const QWidget *line = part<QFrame>(alert, "line");
        QCOMPARE(line->height(), 1);
        // On the side bar's card that is 260 - 40 = 220.
        QCOMPARE(line->width(), cardWidth - 40);
        QCOMPARE(line->mapTo(&alert, QPoint()).y() - textBottom, 16);
        // The line is one point high, so (0, 1) is its lower edge and the 52 points below it are
        // the button row. From text to card edge that makes 16 + 1 + 52 = 69.
        QCOMPARE(alert.height() - line->mapTo(&alert, QPoint(0, 1)).y(), 52);

        const auto *cancel = part<QPushButton>(alert, "cancel");
        const auto *confirm = part<QPushButton>(alert, "confirm");
        // Relies on a button without a caption not existing at all: a merely hidden one would
        // still be found, and a single button would be measured as one of two.
        if (cancel && confirm) {
            // Two buttons share the row's width, the divider between them.
            QVERIFY(qAbs(cancel->width() - confirm->width()) <= 1);
            // The divider takes a point of the row's width, and what remains may be odd, hence the
            // difference of one allowed above.
            const QWidget *divider = part<QFrame>(alert, "divider");
            QCOMPARE(divider->size(), QSize(1, 32));
            QVERIFY(cancel->geometry().right() < divider->x());
            QVERIFY(divider->x() < confirm->x());
        } else {
            // The single button takes the row alone: 260 - 34 = 226 wide on the side bar's card,
            // and the full 52 high.
            const QPushButton *only = cancel ? cancel : confirm;
            QCOMPARE(only->width(), cardWidth - 34);
            QCOMPARE(only->height(), 52);
        }
    }

    void onlyTheWordDeleteIsDestructive_data()
    {
        QTest::addColumn<QString>("okTitle");
        QTest::addColumn<QString>("colorName");
        QTest::newRow("Delete") << QStringLiteral("Delete") << QStringLiteral("mac-input-error");
        // Contains the word but is not equal to it, so it keeps the ordinary colour.
        QTest::newRow("Delete account") << QStringLiteral("Delete account") << QStringLiteral("mac-btn3");
        QTest::newRow("OK") << QStringLiteral("OK") << QStringLiteral("mac-btn3");
    }

    void onlyTheWordDeleteIsDestructive()
    {
        QFETCH(QString, okTitle);
        QFETCH(QString, colorName);
        for (const AppPalette::Look look : {AppPalette::Look::Light, AppPalette::Look::Dark}) {
            AppPalette::apply(*qApp, look);
            KSAlertView alert(QStringLiteral("limit"), QStringLiteral("Sure?"), std::nullopt,
                              QStringLiteral("Cancel"), okTitle);
            // A widget is normally polished just before it is first shown. This alert is never
            // shown, so the alert and its button are polished by hand before the colours are read.
            alert.ensurePolished();
            auto *confirm = part<QPushButton>(alert, "confirm");
            confirm->ensurePolished();
            QCOMPARE(captionColor(confirm), AppPalette::color(colorName));
            QCOMPARE(captionColor(part<QPushButton>(alert, "cancel")),
                     AppPalette::color(QStringLiteral("mac-text-light2")));
        }
    }

    void buttonsAndCornerRunTheirActions()
    {
        // Declared before the alerts because their actions append to it by reference.
        QStringList ran;
        // Makes an action from a name. The inner lambda copies the name, which is gone once
        // record() returns, but refers to the list, which stays.
        const auto record = [&ran](const QString &name) { return [&ran, name] { ran.append(name); }; };

        KSAlertView all(QStringLiteral("delete"), QStringLiteral("T"), std::nullopt, QStringLiteral("Cancel"),
                        QStringLiteral("Delete"), record(QStringLiteral("close")),
                        record(QStringLiteral("ok")), record(QStringLiteral("x")));
        all.show();
        QVERIFY(QTest::qWaitForWindowExposed(&all));
        // The whole area of the button has to react, not just its text.
        QTest::mouseClick(part<QPushButton>(all, "cancel"), Qt::LeftButton, {},
                          QPoint(5, 5)); // far from the caption
        QTest::mouseClick(part<QPushButton>(all, "confirm"), Qt::LeftButton);
        QTest::mouseClick(part<QPushButton>(all, "close"), Qt::LeftButton);
        // Each button ran its own action, once and in the order clicked. The corner prefers the
        // last action given over the closing one.
        QCOMPARE(ran, (QStringList{QStringLiteral("close"), QStringLiteral("ok"), QStringLiteral("x")}));
        const QWidget *corner = part<QPushButton>(all, "close");
        // QRect's right edge is the last pixel inside, hence the extra 1: the corner button keeps
        // 12 points free on its right and above it.
        QCOMPARE(corner->geometry().topRight(), QPoint(all.width() - 12 - 1, 12));

        // Without xAction the corner closes; with neither it does nothing and the alert stays.
        ran.clear();
        // The one action passed is the closing one, and the cancel button that would usually run
        // it is absent, so the corner is the only way to it.
        KSAlertView closeOnly(QStringLiteral("error"), QStringLiteral("Failed"), std::nullopt, std::nullopt,
                              std::nullopt, record(QStringLiteral("close")));
        closeOnly.show();
        QTest::mouseClick(part<QPushButton>(closeOnly, "close"), Qt::LeftButton);
        QCOMPARE(ran, QStringList{QStringLiteral("close")});
        KSAlertView nothing(QStringLiteral("error"), QStringLiteral("Failed"), std::nullopt, std::nullopt,
                            std::nullopt);
        nothing.show();
        QTest::mouseClick(part<QPushButton>(nothing, "close"), Qt::LeftButton);
        QVERIFY(nothing.isVisible());
    }

    void aLongTitleWrapsInsideTheCard()
    {
        KSAlertView alert(
            QStringLiteral("limit"),
            QStringLiteral("Deleting your account removes every chat, bot and prompt you made, on this "
                           "computer and on every other one where you are signed in."),
            std::nullopt, QStringLiteral("Cancel"), QStringLiteral("Delete account"));
        alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        const auto *title = part<QLabel>(alert, "title");
        QCOMPARE(alert.width(), KSAlertView::cardWidth);
        // Taller than two lines of its font, so the text really wrapped and was not cut off at the
        // card's edge.
        QVERIFY(title->height() > 2 * title->fontMetrics().height());
        QCOMPARE(title->x(), 10);
        // 10 points are left free on either side.
        QCOMPARE(title->width(), KSAlertView::cardWidth - 20);
        // Without a message the title is the only text, still 15 points under the icon.
        const QWidget *icon = part<QLabel>(alert, "icon");
        QCOMPARE(icon->y(), 24);
        // bottom() is the icon's last row, so the further 1 turns the difference into the free
        // space between the two.
        QCOMPARE(title->y() - icon->geometry().bottom() - 1, 15);
    }

    // The side bar's card: smaller texts, the message in "mac-text-light2", 20 points at each side.
    void theSideBarCardsTexts()
    {
        // No captions are given, so the card holds the icon and texts only.
        KSAlertView alert(KSAlertView::Metrics::sideBar(), QStringLiteral("x_alert"),
                          QStringLiteral("This prompt was removed"), QStringLiteral("Pick another one."),
                          std::nullopt, std::nullopt);
        alert.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alert));
        const auto *title = part<QLabel>(alert, "title");
        const auto *message = part<QLabel>(alert, "message");
        QCOMPARE(alert.width(), 260);
        // Sizes are set in pixels; pixelSize() would be -1 for a font set in points.
        QCOMPARE(title->font().pixelSize(), 14);
        QCOMPARE(title->font().weight(), QFont::DemiBold);
        QCOMPARE(message->font().pixelSize(), 10);
        QCOMPARE(message->palette().color(QPalette::WindowText),
                 AppPalette::color(QStringLiteral("mac-text-light2")));
        QCOMPARE(title->x(), 20);
        // 20 points on either side, twice the margin of the ordinary card.
        QCOMPARE(title->width(), 260 - 40);
    }

    void theCardIsRoundedInTheLooksColour()
    {
        for (const AppPalette::Look look : {AppPalette::Look::Light, AppPalette::Look::Dark}) {
            AppPalette::apply(*qApp, look);
            KSAlertView alert(QStringLiteral("delete"), QStringLiteral("T"), std::nullopt, std::nullopt,
                              std::nullopt);
            // Without a translucent background the grab would be opaque, and the cut corners could
            // not be told by their alpha.
            alert.setAttribute(Qt::WA_TranslucentBackground);
            alert.show();
            QVERIFY(QTest::qWaitForWindowExposed(&alert));
            const QImage card = alert.grab().toImage();
            // Halfway down the left side, 4 pixels in: past the edge, away from the rounded
            // corners and left of the title's margin of 10.
            QCOMPARE(card.pixelColor(4, card.height() / 2),
                     AppPalette::color(QStringLiteral("mac_alert_bg_color")));
            // Two opposite corners, top left here and bottom right next, must be fully
            // transparent.
            QCOMPARE(card.pixelColor(0, 0).alpha(), 0);
            QCOMPARE(card.pixelColor(card.width() - 1, card.height() - 1).alpha(), 0);
        }
    }

    // The delete confirmation in both looks, for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        ScreenshotLooks::inEachLook([&](const QDir &dir, const QString &look) {
            KSAlertView alert(QStringLiteral("delete"), tr("Delete this chat?"),
                              tr("The chat and its messages are removed from this computer."), tr("Cancel"),
                              tr("Delete"));
            // Keeps the rounded corners transparent in the saved picture too.
            alert.setAttribute(Qt::WA_TranslucentBackground);
            alert.show();
            QVERIFY(QTest::qWaitForWindowExposed(&alert));
            // The look is part of the file name, so the second look does not overwrite the first
            // one's picture.
            QVERIFY(alert.grab().save(dir.filePath(QStringLiteral("alert-delete-%1.png").arg(look))));
            KSAlertView sideBar(KSAlertView::Metrics::sideBar(), QStringLiteral("x_alert"),
                                tr("This prompt is no longer available"), tr("Choose another prompt."),
                                tr("Cancel"), tr("Delete"));
            sideBar.setAttribute(Qt::WA_TranslucentBackground);
            sideBar.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sideBar));
            QVERIFY(sideBar.grab().save(dir.filePath(QStringLiteral("alert-sidebar-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_KSAlertView)
#include "tst_KSAlertView.moc"
