// Mouse events go through the window, as the user's would: hit testing, implicit grab, propagation.
#define QTEST_QPA_MOUSE_HANDLING

#include "Widgets/Popup/FrameGetter.h"
#include "Widgets/Popup/FullscreenPopup.h"
#include "Widgets/Popup/Popup.h"
#include "Widgets/Popup/PopupBackgroundLayer.h"
#include "Widgets/Popup/PopupSheet.h"
#include "Widgets/Style/AppPalette.h"

#include "ManualScheduler.h"
#include "SteppedAnimationDriver.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// QTest keeps column values in Qt's meta-type system, and the "reasons" column below is a QList of
// this type.
Q_DECLARE_METATYPE(DismissSource)

namespace {
// Time for the popup's delays and animations, stepped by the test: nothing waits for the real clock.
struct SteppedTime
{
    // The delays run on this clock, the animations on the driver's. Both must move together, or a
    // slide would stand still while the delays around it ran out.
    ManualScheduler scheduler;
    SteppedAnimationDriver driver;

    int now() const { return scheduler.now(); }
    // Moves both clocks on by `ms`, in frames of 10 ms, handling what each frame queued.
    void run(int ms)
    {
        // Whole frames only, so `ms` is rounded up: run(150) makes 15 frames, run(15) makes two.
        // The scheduler goes first, so delays that are due have fired before the animations take
        // their step.
        for (int done = 0; done < ms; done += 10) {
            scheduler.advance(10);
            driver.step(10);
            // Objects released with deleteLater() normally wait for an event loop, and none runs
            // here. Without this call, the waits for a vanished layer could run to their limit. It
            // dispatches deferred deletes only; other posted events stay queued.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Steps until `holds` is true, at most `limitMs` of stepped time; whether it holds then.
    template <class Check> bool until(Check holds, int limitMs = 3000)
    {
        // The check comes before each frame, so a condition that already holds costs no time. The
        // default limit allows 300 frames.
        for (int done = 0; !holds() && done < limitMs; done += 10)
            run(10);
        // Asked once more because the loop also ends at the limit.
        return holds();
    }
};

// A 400 x 600 window presenting a 200 x 300 sheet (a label; a button inside it when asked).
struct Stage
{
    // The dismiss callback is added to whatever the row has set, and it captures `this`, so a
    // Stage has to stay where it was built.
    explicit Stage(PopupParameters params, bool withButton = false)
    {
        host.resize(400, 600);
        behind = new QPushButton(QStringLiteral("Behind"), &host);
        // Lies in the top left corner, clear of the sheet's place at (100, 300), so a click on it
        // is a click outside the sheet.
        behind->setGeometry(0, 0, 80, 30);
        popup = new FullscreenPopup(
            &host, params.dismissCallback([this](DismissSource reason) { reasons.append(reason); }),
            [this, withButton]() -> QWidget * {
                // The button exists only once this builder has run. Until then `inside` is null,
                // so a test has to present before it can watch the button.
                auto *content = new QLabel(QStringLiteral("Sheet"));
                content->setFixedSize(200, 300);
                if (withButton) {
                    inside = new QPushButton(QStringLiteral("Inside"), content);
                    inside->setGeometry(10, 10, 80, 30);
                }
                return content;
            },
            time.scheduler);
        host.show();
        // The tests send their mouse events to the window, which has to be on screen before they
        // do.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }

    // Null while nothing is presented, and standsAt() is then false rather than a crash, which
    // lets until() poll it from the start.
    QWidget *sheet() const { return popup->popup() ? popup->popup()->sheet() : nullptr; }
    bool standsAt(QPoint place) const { return sheet() && sheet()->isVisible() && sheet()->pos() == place; }
    void present()
    {
        // Returns with the sheet at rest. The delay and the slide have used up stepped time by
        // then, so a test that measures times sets the model itself.
        popup->model()->setIsPresented(true);
        QVERIFY(time.until([this] { return standsAt(shown); }));
    }

    // Declared before the host: members are destroyed in reverse order, so the scheduler and the
    // driver outlive the widgets that use them.
    SteppedTime time;
    QWidget host;
    QPushButton *behind = nullptr;
    // A QPointer, because the button goes away with the sheet's content.
    QPointer<QPushButton> inside;
    FullscreenPopup *popup = nullptr;
    // One entry per call of the dismiss callback. Comparing the whole list also catches a close
    // that is reported twice.
    QList<DismissSource> reasons;
    // In the 400 x 600 window: x = (400 - 200) / 2 = 100, y = 600 - 300 = 300.
    const QPoint shown{100, 300}; // a bottom sheet, centred
};

// The setters called on this constant return a changed copy, so each row starts from the same
// defaults and states only where it differs.
const PopupParameters bottomSheet = PopupParameters().type(PopupType::toast());
} // namespace

// Drives a FullscreenPopup from outside: a test sets the model or sends mouse events, steps the
// time, then looks at the layer, the sheet's position and the reported reasons. Most tests build
// their own Stage, so nothing carries over from one to the next.
class tst_FullscreenPopup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void slidesInAfterADelayAndReportsACloseByTheCaller()
    {
        Stage stage(bottomSheet);
        const int start = stage.time.now();
        stage.popup->model()->setIsPresented(true);
        // The layer is there as soon as the model is set, but fully transparent until the popup
        // appears.
        QVERIFY(stage.popup->layer());
        QCOMPARE(stage.popup->layer()->opacity(), 0.0);
        // Off screen (below the window) until the delay has run, then slides to its place.
        QVERIFY(stage.time.until([&] { return stage.standsAt(QPoint(100, 600)); }));
        QVERIFY(stage.time.until([&] { return stage.popup->model()->shouldShowContent(); }));
        // Time moves in steps of 10, so the smallest difference that passes is 100.
        QVERIFY(stage.time.now() - start >= 95);
        QVERIFY(stage.time.until([&] { return stage.standsAt(stage.shown); }));

        const int closed = stage.time.now();
        stage.popup->model()->setIsPresented(false);
        // The sheet still exists at this point: the layer and its content are kept until the
        // closing time is over.
        QCOMPARE(stage.sheet()->pos(), QPoint(100, 600)); // off screen at once, no slide
        QVERIFY(stage.time.until([&] { return !stage.popup->layer(); }));
        // By the same steps of 10, the layer stays for at least 300 ms after the close.
        QVERIFY(stage.time.now() - closed >= 295);
        // Setting the model to false from outside is reported too, as `binding`, which tells it
        // from closes by tap, drag or autohide.
        QCOMPARE(stage.reasons, QList<DismissSource>{DismissSource::binding});
    }

    void tapsCloseWhereTheParametersSay_data()
    {
        QTest::addColumn<PopupParameters>("params");
        QTest::addColumn<QString>("target");
        // An empty list also means that the popup must still be presented after the click.
        QTest::addColumn<QList<DismissSource>>("reasons");
        QTest::addColumn<int>("clicksBehind");
        QTest::addColumn<int>("clicksInside");
        using Reasons = QList<DismissSource>;
        // Closing on a tap inside is on by default; the row after this one switches it off.
        QTest::newRow("on the sheet")
            << bottomSheet << "sheet" << Reasons{DismissSource::tapInside} << 0 << 0;
        QTest::newRow("on the sheet, not closing on taps")
            << bottomSheet.closeOnTap(false) << "sheet" << Reasons{} << 0 << 0;
        // The popup closes on taps here, yet the button takes the click first and the sheet stays
        // open.
        QTest::newRow("a button in the sheet keeps its click")
            << bottomSheet << "inside" << Reasons{} << 0 << 1;
        // Once taps outside close the popup, the click is used up by that and does not reach the
        // button behind, even with a clear background.
        QTest::newRow("outside, closing on a tap outside") << bottomSheet.closeOnTapOutside(true) << "behind"
                                                           << Reasons{DismissSource::tapOutside} << 0 << 0;
        QTest::newRow("outside, a clear background lets the click through")
            << bottomSheet << "behind" << Reasons{} << 1 << 0;
        // A visible background is enough to block the click. Closing on it is a separate setting,
        // still off here, so nothing happens at all.
        QTest::newRow("outside, a dimmed background takes the click")
            << bottomSheet.backgroundColor(QColor(0, 0, 0, 60)) << "behind" << Reasons{} << 0 << 0;
    }
    void tapsCloseWhereTheParametersSay()
    {
        QFETCH(PopupParameters, params);
        QFETCH(QString, target);
        QFETCH(QList<DismissSource>, reasons);
        QFETCH(int, clicksBehind);
        QFETCH(int, clicksInside);
        Stage stage(params, true);
        // Has to come before the spies: stage.inside is null until the content has been built.
        stage.present();
        QSignalSpy behind(stage.behind, &QPushButton::clicked);
        QSignalSpy inside(stage.inside.data(), &QPushButton::clicked);

        // "sheet" gives (200, 500), well below the inner button. "inside" gives (20, 20) within
        // the content, where the button covers 10 to 90 by 10 to 40. Any other target hits the
        // button behind, at (20, 15).
        const QPoint at = target == "sheet"    ? stage.shown + QPoint(100, 200)
                          : target == "inside" ? stage.shown + QPoint(20, 20)
                                               : QPoint(20, 15);
        QTest::mouseClick(&stage.host, Qt::LeftButton, {}, at);
        // A close is decided on the click itself.
        QCOMPARE(stage.popup->model()->isPresented(), reasons.isEmpty());
        // The model changes with the click, but the layer goes only after the closing time, so the
        // reasons are compared after this wait.
        if (!reasons.isEmpty())
            QVERIFY(stage.time.until([&] { return !stage.popup->layer(); }));
        QCOMPARE(stage.reasons, reasons);
        QCOMPARE(behind.count(), clicksBehind);
        QCOMPARE(inside.count(), clicksInside);
    }

    void dragsAwayFromTheEdge_data()
    {
        QTest::addColumn<bool>("dragToDismiss");
        QTest::addColumn<int>("dy");
        // How far the sheet has moved while the button is still down, which is not always `dy`: it
        // follows only away from its edge, and only once the movement counts as a drag.
        QTest::addColumn<int>("followed");
        QTest::addColumn<bool>("dismisses");
        // The limit is exclusive: 100 springs back, 101 closes.
        QTest::newRow("101 down closes") << true << 101 << 101 << true;
        QTest::newRow("100 down springs back") << true << 100 << 100 << false;
        QTest::newRow("upwards does not move it") << true << -150 << 0 << false;
        QTest::newRow("under 10 points is no drag") << true << 9 << 0 << false;
        QTest::newRow("not draggable") << false << 150 << 0 << false;
    }
    void dragsAwayFromTheEdge()
    {
        QFETCH(bool, dragToDismiss);
        QFETCH(int, dy);
        QFETCH(int, followed);
        QFETCH(bool, dismisses);
        // Taps are switched off so that a short press and release, as in the row with 9 points,
        // can't close the sheet by another way.
        Stage stage(bottomSheet.closeOnTap(false).dragToDismiss(dragToDismiss));
        stage.present();

        const QPoint start = stage.shown + QPoint(100, 100);
        QTest::mousePress(&stage.host, Qt::LeftButton, {}, start);
        // Two moves, as in a real drag: 101 goes through 50, 9 through 4.
        QTest::mouseMove(&stage.host, start + QPoint(0, dy / 2));
        QTest::mouseMove(&stage.host, start + QPoint(0, dy));
        // Checked before the release. The sheet moves by the full distance from the press, 101 and
        // not 91, so the 10 points that start a drag are not lost.
        QCOMPARE(stage.sheet()->pos(), stage.shown + QPoint(0, followed));
        QTest::mouseRelease(&stage.host, Qt::LeftButton, {}, start + QPoint(0, dy));
        QCOMPARE(stage.popup->model()->isPresented(), !dismisses);
        if (dismisses) {
            QVERIFY(stage.time.until([&] { return !stage.popup->layer(); }));
            QCOMPARE(stage.reasons, QList<DismissSource>{DismissSource::drag});
        } else {
            // Covers the spring back. Where the sheet never moved, this holds at once.
            QVERIFY(stage.time.until([&] { return stage.standsAt(stage.shown); }));
        }
    }

    void autohideClosesItself()
    {
        Stage stage(bottomSheet.autohideIn(0.2));
        stage.popup->model()->setIsPresented(true);
        // Waits for the report instead of for the sheet to arrive. By the end of the frame that
        // brings it, the model is already reset and the layer gone, as the checks below require.
        QVERIFY(stage.time.until([&] { return !stage.reasons.isEmpty(); }));
        QCOMPARE(stage.reasons, QList<DismissSource>{DismissSource::autohide});
        QVERIFY(!stage.popup->model()->isPresented());
        QVERIFY(!stage.popup->layer());
    }

    void aDiscardedPresenterTakesItsLayerAlong()
    {
        Stage stage(bottomSheet.closeOnTapOutside(true));
        stage.present();
        // Both are taken before the delete, since stage.popup and stage.sheet() can't be used
        // after it.
        const QPointer<PopupBackgroundLayer> layer = stage.popup->layer();
        const QPointer<QWidget> sheet = stage.sheet();
        delete stage.popup;
        // No time is stepped and no event handled in between, so the layer and the sheet have to
        // go within the destructor itself, not through deleteLater().
        QVERIFY(!layer);
        QVERIFY(!sheet);
    }

    void itemModeShowsTheLastItemWhileHiding()
    {
        SteppedTime time;
        QWidget host;
        host.resize(400, 600);
        // The builder gets the current item here. The popup is declared after the host and the
        // time, so it is destroyed before either.
        FullscreenPopup popup(
            &host, bottomSheet, [](const QVariant &item) -> QWidget * { return new QLabel(item.toString()); },
            time.scheduler);
        host.show();
        const auto text = [&popup] {
            auto *label = popup.popup() ? qobject_cast<QLabel *>(popup.popup()->sheet()->content()) : nullptr;
            return label ? label->text() : QString();
        };
        // A valid item presents the popup, and its content is built within this call.
        popup.model()->setItem(QStringLiteral("one"));
        QCOMPARE(text(), QStringLiteral("one"));
        QVERIFY(time.until([&] { return popup.model()->shouldShowContent(); }));
        const QPointer<PopupBackgroundLayer> layer = popup.layer();

        // A second item while presented swaps the content in place: same layer, and no new
        // appearing delay.
        popup.model()->setItem(QStringLiteral("two"));
        QCOMPARE(text(), QStringLiteral("two"));
        QCOMPARE(popup.layer(), layer.data());
        QVERIFY(popup.model()->shouldShowContent());

        // An invalid QVariant closes the popup. At 150 ms the layer is still up and must show
        // "two", although the model no longer has an item to build from.
        popup.model()->setItem(QVariant());
        time.run(150);
        QCOMPARE(text(), QStringLiteral("two"));
        QVERIFY(time.until([&] { return !layer; }));
    }

    void nothingIsDrawnOverAnUnmeasuredPresenter()
    {
        ManualScheduler scheduler; // the appearing delay; the layout below runs on the loop
        QWidget window;
        window.resize(400, 600);
        auto *host = new QWidget(&window);
        // An empty presenter gives the popup no area to place its sheet in.
        host->setGeometry(0, 0, 0, 0);
        FullscreenPopup popup(
            host, bottomSheet, [] { return new QLabel(QStringLiteral("Sheet")); }, scheduler);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        popup.model()->setIsPresented(true);
        // Well past the appearing delay of about 100 ms, so the missing size is the only thing
        // that still holds the sheet back.
        scheduler.advance(200);
        QCoreApplication::processEvents();
        QVERIFY(popup.popup());
        QVERIFY(!popup.popup()->sheet()->isVisible());
        host->resize(400, 600);
        // The new size reaches the popup through the real event loop, so this polls instead of
        // stepping the scheduler.
        QTRY_VERIFY(popup.popup()->sheet()->isVisible());
    }

    void framesAreWrittenALoopTurnLaterWhenTheirWholePointsChange()
    {
        QWidget view;
        QRectF measured(10.2, 10.2, 50.5, 50.5);
        // The getter calls this function again for each measurement, so changing `measured` stands
        // in for a moved view.
        FrameGetter getter(&view, [&measured] { return measured; });
        QSignalSpy written(&getter, &FrameGetter::frameChanged);
        // Even the first frame is not written in the constructor but on the next turn of the loop.
        QCOMPARE(written.count(), 0);
        QTRY_COMPARE(written.count(), 1);
        QCOMPARE(getter.frame(), measured);

        measured = QRectF(10.4, 10.3, 50.5, 50.5); // still (10, 10, 51, 51) in whole points
        getter.layoutHappened();
        // Needed for the check that follows: without a loop turn the count would stay at 1 even if
        // a write had been queued.
        QCoreApplication::processEvents(); // the loop turn that would write it
        QCOMPARE(written.count(), 1);

        // 10.9 + 50.5 = 61.4, which rounds outwards to 62, while the left edge still rounds down
        // to 10. The whole-point width goes from 51 to 52 and the frame is written.
        measured = QRectF(10.9, 10.2, 50.5, 50.5); // the right edge crosses 61
        getter.layoutHappened();
        QCOMPARE(written.count(), 1);
        QTRY_COMPARE(written.count(), 2);
        QCOMPARE(getter.frame(), measured);
    }

    // Light and dark pictures of a toast and a bottom sheet for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR not set");
        for (const auto look : {AppPalette::Look::Light, AppPalette::Look::Dark}) {
            // Has to come before the parameters and contents are built, as both take their colours
            // from the application's palette.
            AppPalette::apply(*qApp, look);
            const QString suffix = look == AppPalette::Look::Light ? "light" : "dark";
            shoot(dir + "/popup-toast-" + suffix + ".png", toastParameters(), &toastContent);
            shoot(dir + "/popup-bottom-sheet-" + suffix + ".png", sheetParameters(), &sheetContent);
        }
    }

private:
    static PopupParameters toastParameters()
    {
        return PopupParameters().type(PopupType::floater(24, 0, false)).position(PopupPosition::top);
    }
    // Built anew for each picture, because the dimming colour is read from the palette in force at
    // the call.
    static PopupParameters sheetParameters()
    {
        QColor dim = qApp->palette().color(QPalette::Shadow);
        // An alpha of 90 out of 255 is about a third, so the chat behind stays readable.
        dim.setAlpha(90);
        return PopupParameters().type(PopupType::toast()).closeOnTapOutside(true).backgroundColor(dim);
    }
    static QWidget *toastContent()
    {
        auto *toast = new QLabel(QObject::tr("Copied to the clipboard"));
        // palette() names colour roles instead of fixed colours, so one style sheet serves both
        // looks.
        toast->setStyleSheet(
            QStringLiteral("QLabel { background: palette(highlight); color: palette(highlighted-text);"
                           " border-radius: 10px; padding: 9px 18px; font-weight: 600; }"));
        return toast;
    }
    static QWidget *sheetContent()
    {
        auto *sheet = new QFrame;
        // The style sheet's "#sheet" selector matches this name. It keeps the background and the
        // rounded corners off the labels and the button inside.
        sheet->setObjectName(QStringLiteral("sheet"));
        sheet->setStyleSheet(
            QStringLiteral("#sheet { background: palette(base); border-top-left-radius: 14px;"
                           " border-top-right-radius: 14px; }"));
        // Expanding lets the sheet take the width it is offered, while its height follows its
        // contents.
        sheet->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(24, 20, 24, 24);
        auto *title = new QLabel(QObject::tr("Answer language"));
        title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
        layout->addWidget(title);
        layout->addWidget(new QLabel(QObject::tr("Answers follow the language of your question.")));
        layout->addWidget(new QPushButton(QObject::tr("Change")), 0, Qt::AlignRight);
        return sheet;
    }
    // No scheduler is passed to the popup here, so delays and animations run in real time and the
    // QTRY macros wait for them in the event loop.
    static void shoot(const QString &path, const PopupParameters &params, QWidget *(*content)())
    {
        QWidget host;
        host.setAutoFillBackground(true);
        host.resize(420, 520);
        auto *layout = new QVBoxLayout(&host);
        for (const QString &line :
             {QObject::tr("How do I keep a chat for later?"),
              QObject::tr("Open the chat menu and choose Save. Saved chats stay in the side "
                          "bar until you remove them.")}) {
            auto *bubble = new QLabel(line);
            bubble->setWordWrap(true);
            bubble->setStyleSheet(QStringLiteral("background: palette(base); border-radius: 8px;"
                                                 " padding: 10px;"));
            layout->addWidget(bubble);
        }
        // Takes up the free height, so the bubbles stay together at the top.
        layout->addStretch();
        FullscreenPopup popup(&host, params, content);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        popup.model()->setIsPresented(true);
        // Three waits in a row: the content is switched on, the layer is opaque, the sheet has
        // reached its place. A picture taken earlier could catch it half faded or in mid-slide.
        QTRY_VERIFY(popup.model()->shouldShowContent());
        QTRY_COMPARE(popup.layer()->opacity(), 1.0);
        QTRY_COMPARE(popup.popup()->sheet()->pos(), popup.popup()->geometry().shownOffset().toPoint());
        // grab() renders the host with its child widgets. save() returns false if the file can't
        // be written, for example when the directory does not exist.
        QVERIFY(host.grab().save(path));
    }
};

// Widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(tst_FullscreenPopup)
#include "tst_FullscreenPopup.moc"
