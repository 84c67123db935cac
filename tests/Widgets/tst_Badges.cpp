/*
 * Checks the badges laid over a widget's top trailing corner, from the pure placement calculation
 * to the live badge that follows, hides and dies with its content. Two further modifiers wrap such
 * a badge and switch it by the value of a subject, which the tests change with send(). The last
 * test covers the size reader, which reports a widget's size later from the event loop and merges
 * changes made in one turn.
 */
#include "Foundation/CurrentValueSubject.h"
#include "Widgets/Modifiers/ContentSizeReader.h"
#include "Widgets/Modifiers/SpeedTagAddModifier.h"
#include "Widgets/Modifiers/TagAddModifier.h"
#include "Widgets/Modifiers/TextToolTagAddModifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class tst_Badges : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void badgeSitsInTheTopTrailingCorner_data()
    {
        QTest::addColumn<bool>("circle");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QRectF>("rect");
        // The content is 40 wide and the dot 9, so the dot starts at 40 - 9 = 31; the next row's
        // offset of (1, -4) moves it to (32, -4).
        QTest::newRow("dot") << true << QPointF() << Qt::LeftToRight << QRectF(31, 0, 9, 9);
        QTest::newRow("dot moved by its offset")
            << true << QPointF(1, -4) << Qt::LeftToRight << QRectF(32, -4, 9, 9);
        QTest::newRow("more-menu dot") << true << QPointF(-3, 2) << Qt::LeftToRight << QRectF(28, 2, 9, 9);
        // The text badge is 20 wide and starts at 40 - 20 = 20. Adding the offset would have put
        // it at (40, 20).
        QTest::newRow("text ignores its offset")
            << false << QPointF(20, 20) << Qt::LeftToRight << QRectF(20, 0, 20, 10);
        QTest::newRow("right to left: the leading edge")
            << false << QPointF() << Qt::RightToLeft << QRectF(0, 0, 20, 10);
    }

    void badgeSitsInTheTopTrailingCorner()
    {
        QFETCH(bool, circle);
        QFETCH(QPointF, offset);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QRectF, rect);
        const TagType type = circle ? TagType::circle() : TagType::text(QStringLiteral("New"));
        // A text 12 wide makes a badge of 12 + 2 * 4 by 10.
        QCOMPARE(TagAddModifier::badgeRect(QSize(40, 30), type, offset, 12, direction), rect);
    }

    void anUnavailableBadgeChangesNothing()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("More"));
        row->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Taken after the window is exposed, when the layout has settled; the badge must not
        // disturb either value, hidden or shown.
        const QRect before = button->geometry();
        const QSize hint = button->sizeHint();

        auto *badge = new TagAddModifier(button, TagType::circle(), false, QPointF(), true);
        QVERIFY(badge->isHidden());
        QCOMPARE(button->geometry(), before);
        QCOMPARE(button->sizeHint(), hint);
        badge->setAvailable(true);
        QVERIFY(badge->isVisible());
        QCOMPARE(button->geometry(), before);
        // It follows the button's corner as the button grows.
        window.resize(window.width() + 50, window.height());
        // The rectangle is in the button's coordinates, so its right edge equals the button's
        // width. The layout may resize the button only in a later event, hence the retry.
        QTRY_COMPARE(badge->badgeRect().right(), qreal(button->width()));
    }

    // A dot pushed past the content's corner overhangs it whole, follows it, and hides with it.
    void anOverhangingDotIsNotCutByItsContent()
    {
        QWidget window;
        auto *text = new QLabel(QStringLiteral("Quick Ask"), &window);
        text->setGeometry(20, 20, 80, 16);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The offset of 4 puts the dot at x 75 to 84 of a label 80 wide, so it sticks out by 4.
        auto *badge = new TagAddModifier(text, TagType::circle(), true, QPointF(4, 0), true);
        QVERIFY(badge->isVisible());
        QVERIFY(badge->geometry().right() > text->geometry().right());
        // A child of the label would be clipped at the label's edge. The badge is the label's
        // sibling instead, which is why the geometries above share one coordinate system.
        QCOMPARE(badge->visibleRegion().boundingRect().size(), badge->size());
        const QColor drawn = window.grab().toImage().pixelColor(badge->geometry().center());
        QVERIFY2(drawn.red() > 200 && drawn.green() < 120, qPrintable(drawn.name())); // the red dot itself

        // Declared after the window, so it is destroyed first and leaves the window's children
        // before the window deletes them.
        QWidget elsewhere(&window); // the label put in another container: the badge goes along
        elsewhere.setGeometry(0, 0, 200, 100);
        elsewhere.show();
        text->setParent(&elsewhere);
        // setParent() hides a widget, so the label has to be shown again.
        text->show();
        QCOMPARE(badge->parentWidget(), &elsewhere);
        text->move(30, 40);
        // The badge widget starts one pixel above and left of the dot's rectangle. With the label
        // at (30, 40) and the dot at (75, 0) within it, that is (104, 39).
        QCOMPARE(badge->geometry().topLeft(),
                 text->geometry().topLeft() + badge->badgeRect().toAlignedRect().topLeft() - QPoint(1, 1));
        text->hide();
        QVERIFY(badge->isHidden());
        text->show();
        QVERIFY(badge->isVisible());
        // A widget made without a parent and placed later takes its badge along as well.
        auto *loose = new QLabel(QStringLiteral("Rate us"));
        // At this point there is no parent to put the badge in; it has to move once the label gets
        // one.
        auto *looseBadge = new TagAddModifier(loose, TagType::circle(), true, QPointF(4, 0), true);
        loose->setParent(&window);
        QCOMPARE(looseBadge->parentWidget(), &window);

        // The badge belongs to the label's container, so deleting the label doesn't delete it
        // through Qt's ownership. It has to go by itself, possibly in a later event, hence the
        // retry.
        QPointer<TagAddModifier> gone(badge);
        delete text;
        QTRY_VERIFY(!gone);
    }

    void textToolBadgeShowsForTheCheckedValues()
    {
        // Declared before the content, so the subject is still there while the content is
        // destroyed.
        CurrentValueSubject<int> textToolNew(0);
        QWidget content;
        content.resize(40, 20);
        auto *modifier = new TextToolTagAddModifier(&content, TagType::circle(), {0, 2}, textToolNew);
        QVERIFY(!modifier->badge()->isHidden());
        // 40 - 9 = 31, moved by (1, -4): the modifier supplies this offset itself.
        QCOMPARE(modifier->badge()->badgeRect(), QRectF(32, -4, 9, 9));
        textToolNew.send(1);
        QVERIFY(modifier->badge()->isHidden());
        textToolNew.send(2);
        QVERIFY(!modifier->badge()->isHidden());
        QCOMPARE(modifier->textToolNew(), 2);

        // A subject that starts outside the checks hides the badge at once.
        CurrentValueSubject<int> seen(1);
        auto *hidden = new TextToolTagAddModifier(&content, TagType::circle(), {0, 2}, seen);
        QVERIFY(hidden->badge()->isHidden());
    }

    void speedBadgeFollowsItsSubject_data()
    {
        QTest::addColumn<SpeedTagAddModifier::SpeedTagType>("type");
        QTest::addColumn<QRectF>("rect");
        // From the plain corner at x 31, this type moves the dot by (-3, 2) and the next one by
        // (4, 0).
        QTest::newRow("more") << SpeedTagAddModifier::SpeedTagType::more << QRectF(28, 2, 9, 9);
        QTest::newRow("speedask") << SpeedTagAddModifier::SpeedTagType::speedask << QRectF(35, 0, 9, 9);
    }

    void speedBadgeFollowsItsSubject()
    {
        QFETCH(SpeedTagAddModifier::SpeedTagType, type);
        QFETCH(QRectF, rect);
        CurrentValueSubject<bool> speedAskTag(true);
        QWidget content;
        content.resize(40, 20);
        auto *modifier = new SpeedTagAddModifier(&content, type, speedAskTag);
        QVERIFY(!modifier->badge()->isHidden());
        QCOMPARE(modifier->badge()->badgeRect(), rect);
        speedAskTag.send(false);
        QVERIFY(modifier->badge()->isHidden());
        // show() is a getter here: it returns the current flag, which has followed the subject to
        // false.
        QVERIFY(!modifier->show());
    }

    void contentSizeReaderDeliversTheLastSizeOnce()
    {
        QWidget view;
        view.resize(100, 50);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QList<QSize> sizes;
        ContentSizeReader::watch(&view, [&](QSize size) { sizes.append(size); });
        // The first size arrives without any resize, but only once the event loop runs.
        QTRY_COMPARE(sizes, QList<QSize>{QSize(100, 50)});

        // Two sizes in one turn of the event loop: the later one wins.
        view.resize(110, 55);
        view.resize(120, 60);
        // Still one entry: a resize isn't reported from within the call.
        QCOMPARE(sizes.size(), 1);
        QTRY_COMPARE(sizes, (QList<QSize>{QSize(100, 50), QSize(120, 60)}));

        // Back where it was within one turn: nothing changed.
        view.resize(80, 80);
        view.resize(120, 60);
        // That nothing arrives can't be awaited with a retry, so a short wait gives a wrong report
        // the time to show up. The comparison is with the last reported size, 120 by 60; the 80 by
        // 80 in between is dropped.
        QTest::qWait(20);
        QCOMPARE(sizes.size(), 2);
    }
};

QTEST_MAIN(tst_Badges)
#include "tst_Badges.moc"
