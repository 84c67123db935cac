#include "FocusLook.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/Style/FocusRing.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

// The control the keyboard reached shows a ring in the accent colour of the look, also a borderless button
// that draws no focus of its own; a click takes it away.
class tst_FocusRing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(new AppStyle); }

    void tabShowsARingInBothLooks_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void tabShowsARingInBothLooks()
    {
        QFETCH(bool, dark);
        AppPalette::apply(*qApp, dark ? AppPalette::Look::Dark : AppPalette::Look::Light);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(20, 20, 20, 20);
        row->setSpacing(20);
        auto *field = new QLineEdit;
        auto *button = new QPushButton(QStringLiteral("Send"));
        button->setFocusPolicy(Qt::StrongFocus);
        PlainBorderlessButtonStyle::apply(button);
        row->addWidget(field);
        row->addWidget(button);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(!FocusRing::shownRing());

        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        QTRY_VERIFY(FocusRing::shownRing());
        QCOMPARE(FocusRing::shownRing()->geometry(),
                 button->geometry().adjusted(-FocusRing::outset, -FocusRing::outset, FocusRing::outset,
                                             FocusRing::outset));
        const QColor accent = AppPalette::color(QStringLiteral("mac-main-default"));
        const QColor seen = ringColourLeftOf(&window, button);
        QVERIFY2(qAbs(seen.red() - accent.red()) < 24 && qAbs(seen.green() - accent.green()) < 24 &&
                     qAbs(seen.blue() - accent.blue()) < 24,
                 qPrintable(seen.name()));

        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY(field->hasFocus());
        QTRY_VERIFY(!FocusRing::shownRing());
    }

    // The ring is the only mark of focus: a plain button focused by the program or a click, once the
    // keyboard has moved the focus in its window, draws no frame or bevel of the style's own.
    void onlyTheRingMarksFocus()
    {
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        QWidget window;
        window.resize(200, 100);
        auto *field = new QLineEdit(&window);
        field->setGeometry(10, 10, 30, 20);
        auto *button = new QPushButton(QStringLiteral("Close"), &window);
        PlainBorderlessButtonStyle::apply(button);
        button->setGeometry(50, 40, 60, 30);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
        const QImage unfocused = button->grab().toImage();
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());

        button->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(button->hasFocus());
        QVERIFY(!FocusRing::shownRing());
        QCOMPARE(button->grab().toImage(), unfocused);
    }

    // A control hidden with the focus hands it on as Tab does: the next control is ringed while the user is
    // on the keyboard, not after a click (a button clicked away rang the field that took its focus).
    void aHiddenControlsFocusIsRingedOnlyOnTheKeyboard()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *first = new QPushButton(QStringLiteral("Create"));
        auto *field = new QLineEdit;
        row->addWidget(first);
        row->addWidget(field);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QTest::mouseClick(first, Qt::LeftButton);
        QTRY_VERIFY(first->hasFocus());
        first->hide();
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(!FocusRing::shownRing());

        first->show();
        QTest::keyClick(field, Qt::Key_Backtab);
        QTRY_VERIFY(first->hasFocus());
        QVERIFY(FocusRing::shownRing());
        first->hide();
        QTRY_VERIFY(field->hasFocus());
        QTRY_VERIFY(FocusRing::shownRing());
    }

    // A control that fills its container (a row of buttons as tall as they are) keeps its whole ring, also
    // when the container moves; in a scrolled view the ring stays inside the view, as the control does.
    void aControlFlushWithItsContainerKeepsItsWholeRing()
    {
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        QWidget window;
        window.resize(300, 260);
        auto *field = new QLineEdit(&window);
        field->setGeometry(20, 20, 100, 24);
        auto *row = new QWidget(&window);
        row->setGeometry(40, 80, 120, 32);
        auto *button = new QPushButton(QStringLiteral("Continue"), row);
        button->setFocusPolicy(Qt::StrongFocus);
        PlainBorderlessButtonStyle::apply(button);
        button->setGeometry(row->rect());
        auto *scroll = new QScrollArea(&window);
        scroll->setGeometry(40, 150, 200, 80);
        auto *inside = new QWidget;
        inside->resize(180, 200);
        auto *scrolled = new QPushButton(QStringLiteral("Inside"), inside);
        scrolled->setFocusPolicy(Qt::StrongFocus);
        scrolled->setGeometry(0, 0, 100, 30);
        scroll->setWidget(inside);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());

        const QColor accent = AppPalette::color(QStringLiteral("mac-main-default"));
        const auto ringSeenAround = [&](const QWidget *control) {
            const QImage shot = window.grab().toImage();
            const QRect around(control->mapTo(&window, QPoint(0, 0)), control->size());
            const int at = FocusRing::outset - 1; // on the stroke, outside the control
            const QList<QPoint> sides{{around.center().x(), around.top() - at},
                                      {around.center().x(), around.bottom() + at},
                                      {around.left() - at, around.center().y()},
                                      {around.right() + at, around.center().y()}};
            for (const QPoint &side : sides) {
                const QColor seen = shot.pixelColor(side * shot.devicePixelRatio());
                if (qAbs(seen.red() - accent.red()) > 40 || qAbs(seen.green() - accent.green()) > 40 ||
                    qAbs(seen.blue() - accent.blue()) > 40)
                    return false;
            }
            return true;
        };

        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        QTRY_VERIFY(FocusRing::shownRing());
        QTRY_VERIFY(ringSeenAround(button));
        row->move(60, 90);
        QTRY_VERIFY(ringSeenAround(button));

        scrolled->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(scrolled->hasFocus());
        QTRY_VERIFY(FocusRing::shownRing());
        QVERIFY(scroll->viewport()->isAncestorOf(FocusRing::shownRing()) ||
                FocusRing::shownRing()->parentWidget() == scroll->viewport());
    }
};

QTEST_MAIN(tst_FocusRing)
#include "tst_FocusRing.moc"
