/*
 * Tests, row by row, the rules behind a selection: whether a mouse release leads to reading
 * PRIMARY, to waiting for a claim or to nothing, which window classes are terminals, how large an
 * area is captured round a drag and what is left of a text once it is cleaned. The functions are
 * given plain values, so each row stands by itself and needs no window or clipboard.
 */
#include "Models/TextTools/SelectionDecision.h"

#include <QTest>

using SelectionDecision::Outcome;
// Registers both types with QVariant, so that addColumn() and QFETCH can carry them.
Q_DECLARE_METATYPE(SelectionDecision::Outcome)
Q_DECLARE_METATYPE(std::optional<QString>)

class tst_SelectionDecision : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decide_data()
    {
        QTest::addColumn<bool>("textCursor");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<int>("clickCount");
        QTest::addColumn<int>("userCopies");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<bool>("underPointer"); // the claim came from the window under the pointer
        QTest::addColumn<Outcome>("outcome");
        // The distance is |dx| + |dy| and not the straight line: 3 + 2 = 5 is a drag, while 2 + 2
        // = 4 in the next row is still a click.
        QTest::newRow("3 right, 2 up: a drag")
            << true << 3.0 << 2.0 << 1 << 0 << true << false << Outcome::readPrimary;
        QTest::newRow("2 and 2: a click") << true << 2.0 << -2.0 << 1 << 0 << true << false << Outcome::none;
        QTest::newRow("2 and 2 as a double click")
            << true << 2.0 << 2.0 << 2 << 0 << true << false << Outcome::readPrimary;
        QTest::newRow("double click in place")
            << true << 0.0 << 0.0 << 2 << 0 << true << false << Outcome::readPrimary;
        // A long drag and a claim are not enough: the cursor is no text cursor and the claim came
        // from another window.
        QTest::newRow("no text cursor") << false << 80.0 << 0.0 << 1 << 0 << true << false << Outcome::none;
        QTest::newRow("user copied meanwhile")
            << true << 80.0 << 0.0 << 1 << 1 << true << false << Outcome::none;
        // A missing claim does not reject the drag, because the owner may claim PRIMARY a moment
        // after the release.
        QTest::newRow("not claimed yet")
            << true << 80.0 << 0.0 << 1 << 0 << false << false << Outcome::waitForClaim;
        // A cursor without a name (a core-font one, on a server with no cursor theme) shows nothing: the
        // claim of the window under the pointer tells.
        QTest::newRow("unnamed cursor, drag claimed under the pointer")
            << false << 80.0 << 0.0 << 1 << 0 << true << true << Outcome::readPrimary;
        QTest::newRow("unnamed cursor, double click claimed under the pointer")
            << false << 0.0 << 0.0 << 2 << 0 << true << true << Outcome::readPrimary;
        // A claim under the pointer stands in for the text cursor, but not for the movement: one
        // point is still a click.
        QTest::newRow("unnamed cursor, a click claimed under the pointer")
            << false << 1.0 << 0.0 << 1 << 0 << true << true << Outcome::none;
        QTest::newRow("unnamed cursor, not claimed yet")
            << false << 80.0 << 0.0 << 1 << 0 << false << false << Outcome::waitForClaim;
        // A copy made by the user meanwhile outweighs everything that speaks for reading.
        QTest::newRow("unnamed cursor, user copied meanwhile")
            << false << 80.0 << 0.0 << 1 << 1 << true << true << Outcome::none;
    }
    void decide()
    {
        QFETCH(bool, textCursor);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(int, clickCount);
        QFETCH(int, userCopies);
        QFETCH(bool, claimed);
        QFETCH(bool, underPointer);
        QFETCH(Outcome, outcome);
        SelectionDecision::Release release;
        release.textCursor = textCursor;
        // Absolute values, so a drag to the left or upwards counts like one to the right or
        // downwards.
        release.distance = std::abs(dx) + std::abs(dy);
        release.clickCount = clickCount;
        release.userCopies = userCopies;
        release.primaryClaimed = claimed;
        release.claimUnderPointer = underPointer;
        QCOMPARE(SelectionDecision::decide(release), outcome);
    }

    void terminals()
    {
        QVERIFY(SelectionDecision::isTerminal(QStringLiteral("XTerm")));
        QVERIFY(SelectionDecision::isTerminal(QStringLiteral("Gnome-terminal")));
        QVERIFY(SelectionDecision::isTerminal(QStringLiteral("kitty")));
        QVERIFY(!SelectionDecision::isTerminal(QStringLiteral("Firefox")));
        QVERIFY(!SelectionDecision::isTerminal(QString()));
    }

    void captureRect_data()
    {
        QTest::addColumn<QRectF>("dragged");
        QTest::addColumn<QRectF>("area");
        // A drag that is small in either direction grows by 40 on the left and right and by 17.5
        // above and below: 100 - 40 = 60, 200 - 17.5 = 182.5, and a size of 0 x 0 becomes 80 x 35.
        QTest::newRow("double click") << QRectF(100, 200, 0, 0) << QRectF(60, 182.5, 80, 35);
        QTest::newRow("flat drag") << QRectF(100, 200, 120, 2) << QRectF(60, 182.5, 200, 37);
        QTest::newRow("narrow drag") << QRectF(100, 200, 4, 40) << QRectF(60, 182.5, 84, 75);
        // Large enough both ways: the width stays as it is and only 7.5 is added above and below,
        // so 40 becomes 55.
        QTest::newRow("lines") << QRectF(100, 200, 120, 40) << QRectF(100, 192.5, 120, 55);
    }
    void captureRect()
    {
        QFETCH(QRectF, dragged);
        QFETCH(QRectF, area);
        QCOMPARE(SelectionDecision::captureRect(dragged), area);
    }

    void cleanText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("published");
        QTest::newRow("word with spaces and a line break") << "  word\n"
                                                           << std::optional<QString>(QStringLiteral("word"));
        // When nothing but spaces, slashes and line breaks is there, the result is no value at
        // all, not an empty string.
        QTest::newRow("spaces, slashes, line breaks") << " / \\ \r\n//" << std::optional<QString>();
        QTest::newRow("empty") << "" << std::optional<QString>();
        QTest::newRow("tabs only") << "\t\t" << std::optional<QString>();
        // Trimming works on the ends alone, so the break between the letters survives.
        QTest::newRow("inner breaks kept") << "a\nb " << std::optional<QString>(QStringLiteral("a\nb"));
    }
    void cleanText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, published);
        QCOMPARE(SelectionDecision::cleanText(text), published);
    }
};

// Only Qt Core types are used, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_SelectionDecision)
#include "tst_SelectionDecision.moc"
