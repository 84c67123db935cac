/*
 * Drives a popup model through complete presentations on a hand-moved clock, so its delays can be
 * checked to the millisecond. A test sets a binding or calls dismiss(), advances the time and
 * compares the phase that Presenter derives from the model's properties. The timeline under test
 * is 100 ms from presenting to shown and 300 ms from closing to removal, with the dismiss callback
 * arriving at removal. The later cases interrupt that timeline by closing early, swapping the
 * item, presenting again or destroying the model. The last one checks the cancellable work items
 * directly on the same kind of scheduler.
 */
#include "ManualScheduler.h"
#include "Widgets/Popup/DispatchWorkItem.h"
#include "Widgets/Popup/FullscreenPopupModel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Makes the enum known to Qt's meta-type system, which the test data columns use to store values
// and QFETCH uses to read them back.
Q_DECLARE_METATYPE(DismissSource)

namespace {
// One presenter with time under the test's control and every callback recorded.
struct Presenter
{
    // The callback captures this, so a Presenter has to stay at one address for as long as its
    // model can call back.
    explicit Presenter(bool boolMode = true, std::optional<double> autohideIn = std::nullopt)
        : model(std::make_unique<FullscreenPopupModel>(
              boolMode, autohideIn, [this](DismissSource reason) { reasons.append(reason); }, time))
        , layerChanges(model.get(), &FullscreenPopupModel::showContentChanged)
    {}

    // Condenses the model's properties into one word. The layer flag is tested first, since
    // without a layer the rest doesn't matter, and "shown" needs both the content flag and full
    // opacity. What remains is a layer in transition: a recorded dismiss source, or the lack of
    // any active binding, makes it "hiding", otherwise it is still "inserting".
    QString phase() const
    {
        if (!model->showContent())
            return QStringLiteral("idle");
        if (model->shouldShowContent() && model->opacity() == 1)
            return QStringLiteral("shown");
        return model->dismissSource() || !(model->isPresented() || model->item().isValid())
                   ? QStringLiteral("hiding")
                   : QStringLiteral("inserting");
    }

    // The declaration order matters. The model is built with time and its callback writes to
    // reasons, so both must exist before it and outlive it; the spy comes last because it connects
    // to the finished model.
    ManualScheduler time;
    QList<DismissSource> reasons;
    std::unique_ptr<FullscreenPopupModel> model;
    QSignalSpy layerChanges;
};
} // namespace

class tst_FullscreenPopupModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsAfterADelayAndReportsACloseByTheCaller()
    {
        Presenter p;
        // The layer exists at once, but the content stays transparent until 100 ms have passed,
        // hence the checks at 99 and 100.
        p.model->setIsPresented(true);
        QCOMPARE(p.phase(), QStringLiteral("inserting"));
        QCOMPARE(p.model->opacity(), 0.0);
        p.time.advance(99);
        QCOMPARE(p.phase(), QStringLiteral("inserting"));
        p.time.advance(1);
        QCOMPARE(p.phase(), QStringLiteral("shown"));

        p.model->setIsPresented(false);
        QCOMPARE(p.phase(), QStringLiteral("hiding"));
        QVERIFY(!p.model->shouldShowContent());
        QCOMPARE(p.model->opacity(), 0.0);
        // Closing drops the opacity target at once, while the layer stays for 300 ms. The reason
        // is still unreported at 299 ms, which pins the callback to the removal and not to the
        // close.
        p.time.advance(299);
        QVERIFY(p.model->showContent());
        QVERIFY(p.reasons.isEmpty());
        p.time.advance(1);
        QCOMPARE(p.phase(), QStringLiteral("idle"));
        QCOMPARE(p.reasons, QList<DismissSource>{DismissSource::binding});
    }

    void closesItselfAndClearsTheBinding_data()
    {
        QTest::addColumn<bool>("boolMode");
        QTest::addColumn<DismissSource>("reason");
        // Crosses both modes with three dismiss sources, giving six rows. The mode is part of the
        // row name because Qt Test tells rows apart by name.
        for (bool boolMode : {true, false}) {
            const char *mode = boolMode ? "bool" : "item";
            QTest::addRow("%s tap inside", mode) << boolMode << DismissSource::tapInside;
            QTest::addRow("%s tap outside", mode) << boolMode << DismissSource::tapOutside;
            QTest::addRow("%s drag", mode) << boolMode << DismissSource::drag;
        }
    }
    void closesItselfAndClearsTheBinding()
    {
        QFETCH(bool, boolMode);
        QFETCH(DismissSource, reason);
        Presenter p(boolMode);
        boolMode ? p.model->setIsPresented(true) : p.model->setItem(QStringLiteral("note"));
        p.time.advance(100);
        // The spies are attached after the popup has opened, so the change made by presenting it
        // is not counted.
        QSignalSpy presented(p.model.get(), &FullscreenPopupModel::isPresentedChanged);
        QSignalSpy item(p.model.get(), &FullscreenPopupModel::itemChanged);

        p.model->dismiss(reason);
        QCOMPARE(p.model->isPresented(), false);
        QVERIFY(!p.model->item().isValid());
        // The sum works for both modes: the binding in use is cleared exactly once and the other
        // one must not signal at all.
        QCOMPARE(presented.count() + item.count(), 1);
        QCOMPARE(p.phase(), QStringLiteral("hiding"));
        p.time.advance(300);
        QCOMPARE(p.phase(), QStringLiteral("idle"));
        QCOMPARE(p.reasons, QList<DismissSource>{reason});
    }

    void autohideRunsFromTheEndOfTheAppearance()
    {
        Presenter p(true, 2.0);
        p.model->setIsPresented(true);
        // The two seconds start when the popup is shown, not when it is presented: 100 + 2000 =
        // 2100 ms, so 2099 is one millisecond short.
        p.time.advance(2099);
        QCOMPARE(p.phase(), QStringLiteral("shown"));
        p.time.advance(1);
        QCOMPARE(p.model->isPresented(), false);
        QCOMPARE(p.phase(), QStringLiteral("hiding"));
        p.time.advance(300);
        QCOMPARE(p.reasons, QList<DismissSource>{DismissSource::autohide});

        // A close before the delay cancels the autohide: one callback, with the real reason.
        Presenter tapped(true, 2.0);
        tapped.model->setIsPresented(true);
        tapped.time.advance(1000);
        tapped.model->dismiss(DismissSource::tapInside);
        // Runs to 6000 ms, beyond both the removal at 1300 and the autohide that was due at 2100,
        // so a timer left behind would have had time to add a second reason.
        tapped.time.advance(5000);
        QCOMPARE(tapped.reasons, QList<DismissSource>{DismissSource::tapInside});

        // A presenter that has gone takes its autohide along.
        Presenter discarded(true, 2.0);
        discarded.model->setIsPresented(true);
        discarded.time.advance(100);
        // Destroys the model but keeps the Presenter, so reasons can still be read after the clock
        // has passed the 2100 ms deadline.
        discarded.model.reset();
        discarded.time.advance(5000);
        QVERIFY(discarded.reasons.isEmpty());
    }

    void anotherItemRebuildsTheContentAndRestartsTheAutohide()
    {
        Presenter p(false, 2.0);
        // Attached before the first item, so a total of one signal means that neither the first
        // insertion nor the repeated equal value counts as a rebuild. The change to "second" does.
        QSignalSpy rebuilt(p.model.get(), &FullscreenPopupModel::contentItemChanged);
        p.model->setItem(QStringLiteral("first"));
        p.time.advance(1500);
        p.model->setItem(QStringLiteral("first"));
        p.model->setItem(QStringLiteral("second"));
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(p.model->contentItem(), QVariant(QStringLiteral("second")));
        QCOMPARE(p.phase(), QStringLiteral("shown"));
        // The popup stays shown during the swap, yet the new deadline includes the appearance
        // delay again: 1500 + 100 + 2000 = 3600.
        p.time.advance(2099); // 3599: the first autohide (2100) was replaced by one due at 3600
        QCOMPARE(p.phase(), QStringLiteral("shown"));
        QVERIFY(p.model->item().isValid());
        p.time.advance(1);
        QVERIFY(!p.model->item().isValid());

        // While hiding the last item stays the content; it goes with the layer.
        QCOMPARE(p.model->contentItem(), QVariant(QStringLiteral("second")));
        p.time.advance(300);
        QVERIFY(!p.model->contentItem().isValid());
        QCOMPARE(p.reasons, QList<DismissSource>{DismissSource::autohide});
        QCOMPARE(p.layerChanges.count(), 2); // inserted once, removed once
    }

    void presentingAgainWhileHidingKeepsThePopup_data()
    {
        QTest::addColumn<int>("intoTheHide");
        // Both rows fall before the removal at 300 ms, so the layer still exists when the popup is
        // presented again.
        QTest::newRow("within the first 0.2 s") << 150;
        QTest::newRow("within the last 0.1 s") << 250;
    }
    void presentingAgainWhileHidingKeepsThePopup()
    {
        QFETCH(int, intoTheHide);
        Presenter p(true, 1.0);
        p.model->setIsPresented(true);
        p.time.advance(100);
        p.model->dismiss(DismissSource::tapInside);
        p.time.advance(intoTheHide);
        // Must undo the pending close completely: the recorded source is cleared and the removal
        // planned for 400 ms is dropped. In the 150 row this happens at 250 ms, so the popup is
        // shown again at 350.
        p.model->setIsPresented(true);
        QCOMPARE(p.phase(), QStringLiteral("inserting"));
        QVERIFY(!p.model->dismissSource());
        p.time.advance(100);
        QCOMPARE(p.phase(), QStringLiteral("shown"));
        p.time.advance(500); // past the removal the first close had planned
        QCOMPARE(p.phase(), QStringLiteral("shown"));
        QVERIFY(p.reasons.isEmpty());
        QCOMPARE(p.layerChanges.count(), 1); // inserted, never removed

        // The new presentation closes normally and reports its own reason.
        p.time.advance(500 + 300);
        QCOMPARE(p.reasons, QList<DismissSource>{DismissSource::autohide});
    }

    void closingBeforeTheSheetAppearedNeverShowsIt()
    {
        Presenter p;
        QSignalSpy shown(p.model.get(), &FullscreenPopupModel::shouldShowContentChanged);
        p.model->setIsPresented(true);
        p.time.advance(50);
        // Closes at 50 ms, when the appearance due at 100 is still pending. That step must be
        // cancelled, or the content would flash up during the hide; the caller still gets its
        // reason.
        p.model->setIsPresented(false);
        p.time.advance(1000);
        QCOMPARE(p.phase(), QStringLiteral("idle"));
        QCOMPARE(shown.count(), 0);
        QCOMPARE(p.reasons, QList<DismissSource>{DismissSource::binding});
    }

    void eachModeIgnoresTheOtherBinding()
    {
        Presenter boolMode;
        // A value in the binding that doesn't belong to the mode must not even create the layer.
        boolMode.model->setItem(1);
        Presenter itemMode(false);
        itemMode.model->setIsPresented(true);
        QVERIFY(!boolMode.model->showContent());
        QVERIFY(!itemMode.model->showContent());
    }

    void workItemsRunUntilCancelled()
    {
        ManualScheduler time;
        QObject context;
        int runs = 0;
        auto released = DispatchWorkItem::create([&runs] { ++runs; });
        released->schedule(time, 10, &context);
        released.reset(); // letting go of an item does not stop it
        // Adds 100 instead of 1 so the total shows what ran: 1 is right, 101 would mean that
        // cancel() had no effect, and 0 that the released item was lost.
        auto cancelled = DispatchWorkItem::create([&runs] { runs += 100; });
        cancelled->schedule(time, 10, &context);
        cancelled->cancel();
        time.advance(10);
        QCOMPARE(runs, 1);
    }
};

// Starts the tests with a QCoreApplication, so they run without a display.
QTEST_GUILESS_MAIN(tst_FullscreenPopupModel)
#include "tst_FullscreenPopupModel.moc"
