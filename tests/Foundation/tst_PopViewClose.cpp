/*
 * Checks when an open popover must close in answer to a close notification, and the parameter
 * comparison this rests on. The notification's object is either another popover's parameters with
 * a flag, or a string to match against the id. Equal parameters mean the popover itself, and then
 * the flag decides; for different ones the two popover types decide. The rows of closeRules_data()
 * go through closes(), and the remaining tests check equality and the conversion of raw alignment
 * values.
 */
#include "Foundation/PopViewClose.h"

#include <QTest>

using PopType = KSParameter::PopType;

namespace {
// Parameters for one popover. Two calls with the same arguments compare equal, so a row that needs
// a different popover of the same type passes another space, 9 instead of 4.
KSParameter params(PopType type, std::optional<QString> id = std::nullopt, qreal space = 4)
{
    KSParameter p;
    p.id = std::move(id);
    p.space = space;
    p.popType = type;
    p.closeWhenOutsideWindowClick = true;
    return p;
}

// Wraps parameters and the flag in the variant that closes() receives as the notification's
// object.
QVariant pair(const KSParameter &p, bool byRule)
{
    return PopViewClose{p, byRule}.toVariant();
}
} // namespace

class tst_PopViewClose : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void closeRules_data()
    {
        QTest::addColumn<KSParameter>("own");
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<bool>("closes");

        const KSParameter pop = params(PopType::pop);
        QTest::newRow("own set, rule fired") << pop << pair(pop, true) << true;
        // Only the flag differs from the row above: a popover must not be closed by the news of
        // its own opening.
        QTest::newRow("own set, its opening") << pop << pair(pop, false) << false;
        // Equal sets are one popover: a second one with the same set opening leaves this one open.
        QTest::newRow("equal set opening") << pop << pair(params(PopType::pop), false) << false;
        // The space of 9 makes the sets unequal, so this row reaches the comparison of types; with
        // 4 it would be the popover itself and stay open.
        QTest::newRow("pop closes pop") << pop << pair(params(PopType::pop, {}, 9), false) << true;
        QTest::newRow("tip leaves pop") << pop << pair(params(PopType::tip), false) << false;
        QTest::newRow("tip closes tip")
            << params(PopType::tip) << pair(params(PopType::tip, {}, 9), true) << true;
        QTest::newRow("pop leaves tip") << params(PopType::tip) << pair(pop, false) << false;
        QTest::newRow("all closes on none")
            << params(PopType::all) << pair(params(PopType::none), false) << true;
        QTest::newRow("all closes on tip")
            << params(PopType::all) << pair(params(PopType::tip), false) << true;
        // Even with the flag set, a popover of type none is not closed by another one's
        // parameters.
        QTest::newRow("none stays on all")
            << params(PopType::none) << pair(params(PopType::all), true) << false;
        // The rule is one-sided: an open popover of type all closes for the others, but one of
        // type all opening does not close a pop.
        QTest::newRow("pop stays on all") << pop << pair(params(PopType::all), false) << false;

        // Type none rules out closing by type, so in the rows with this set only the string can
        // close it.
        const KSParameter named = params(PopType::none, QStringLiteral("more"));
        QTest::newRow("string equal to id") << named << QVariant(QStringLiteral("more")) << true;
        QTest::newRow("string of another id") << named << QVariant(QStringLiteral("less")) << false;
        QTest::newRow("no id ignores strings") << pop << QVariant(QStringLiteral("more")) << false;
        // An absent id is not the same as an empty one, so the empty string must not match it.
        QTest::newRow("no id ignores the empty string") << pop << QVariant(QString()) << false;
        QTest::newRow("no object") << named << QVariant() << false;
        QTest::newRow("other object") << named << QVariant(42) << false;
    }

    void closeRules()
    {
        QFETCH(KSParameter, own);
        QFETCH(QVariant, object);
        QFETCH(bool, closes);
        QCOMPARE(PopViewClose::closes(own, object), closes);
    }

    void parameterEquality()
    {
        const KSParameter a = params(PopType::pop);
        QVERIFY(a == params(PopType::pop)); // two absent ids are equal
        QVERIFY(!(a == params(PopType::pop, QStringLiteral("x"))));
        KSParameter b = a;
        b.inwardContraction = QPointF(0, 1);
        QVERIFY(!(a == b));
        // Starts again from the equal copy, so that the flip flag is the only difference and must
        // break equality by itself.
        b = a;
        b.isFliped = true;
        QVERIFY(!(a == b));
    }

    void secondAlignmentRawValues()
    {
        using Second = KSParameter::SecondAlignment;
        QCOMPARE(KSParameter::secondAlignmentFromRaw(1.0), Second::topOrLeft);
        QCOMPARE(KSParameter::secondAlignmentFromRaw(0.5), Second::middle);
        QCOMPARE(KSParameter::secondAlignmentFromRaw(0.0), Second::bottomOrRight);
        // Just the three exact values convert; one in between gives no value instead of the
        // nearest alignment.
        QVERIFY(!KSParameter::secondAlignmentFromRaw(0.25));
    }
};

QTEST_GUILESS_MAIN(tst_PopViewClose)
#include "tst_PopViewClose.moc"
