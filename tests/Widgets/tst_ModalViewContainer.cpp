/*
 * Checks a sheet and its mask laid over a parent view, and a keyboard shortcut helper.
 * setIsPresented(true) runs sheetProgress and maskOpacity from 0 to 1; a click on the mask or Esc
 * clears isPresented at once, the sheet then slides back, and the container hides when the slide
 * ends. Most tests build the container over a Covered view, whose button counts the clicks that
 * reach it. The sheet's content comes from a callable given to the constructor, and a stepped
 * clock replaces real time where the slide itself matters.
 */
#include "SteppedAnimationDriver.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/Modifiers/CapsuleBadge.h"
#include "Widgets/Modifiers/ModalViewContainer.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Black at alpha 51 of 255, which is 20 % opaque.
const QColor maskColor(0, 0, 0, 51);

// A 400 by 300 view with a button over its whole lower half.
struct Covered
{
    // Declared before the button, whose initialiser takes it as parent; the view then owns and
    // deletes the button.
    QWidget view;
    QPushButton *button = new QPushButton(QStringLiteral("beneath"), &view);

    Covered()
    {
        view.resize(400, 300);
        button->setGeometry(0, 150, 400, 150);
        view.show();
    }

    // The click goes to the native window, not to a chosen widget, so Qt's own hit testing decides
    // whether the mask, the sheet or the button gets it. The window handle exists because the
    // constructor has shown the view.
    void clickAt(const QPoint &p) { QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, p); }
};

// Makes a new parentless label on each call. Its fixed 100 by 40 is smaller than the sheet, so the
// tests can see it centred instead of stretched.
QWidget *sheetContent()
{
    auto *label = new QLabel(QStringLiteral("Sheet"));
    label->setFixedSize(100, 40);
    return label;
}
} // namespace

class tst_ModalViewContainer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void maskClickClearsTheBinding()
    {
        // The covered view must be declared before the container: the container is its child but
        // lives on the stack, so it has to be destroyed first, or the view would delete it.
        Covered covered;
        QVERIFY(QTest::qWaitForWindowExposed(&covered.view));
        QSignalSpy beneath(covered.button, &QPushButton::clicked);
        ModalViewContainer modal(&covered.view, false, Qt::AlignBottom, maskColor, sheetContent, false);
        QSignalSpy changes(&modal, &ModalViewContainer::isPresentedChanged);
        QVERIFY(!modal.isVisible());

        // Mask and sheet move together along one ease-in-out of 0.35 s: slow at first, half-way at half time.
        SteppedAnimationDriver clock;
        modal.setIsPresented(true);
        // 87 of 350 ms is a quarter of the time. A quadratic ease-in-out gives about 2 x 0.249 x
        // 0.249 = 0.12 there, while a linear slide would give 0.25 and fall outside the bounds.
        clock.step(87);
        QVERIFY2(modal.sheetProgress() > 0.1 && modal.sheetProgress() < 0.16,
                 qPrintable(QString::number(modal.sheetProgress())));
        // 87 + 88 = 175 ms, half of the 350.
        clock.step(88);
        QVERIFY(qAbs(modal.sheetProgress() - 0.5) < 0.01);
        QCOMPARE(modal.maskOpacity(), modal.sheetProgress());
        clock.step(175);
        QCOMPARE(modal.sheetProgress(), 1.0);
        QCOMPARE(modal.maskOpacity(), 1.0);
        // Full width by 70 % of the height, at the bottom; a smaller content is centred in it.
        QCOMPARE(modal.sheet()->geometry(), QRect(0, 90, 400, 210));
        // The content's geometry is relative to the sheet, so it is compared with a sheet-sized
        // rect at the origin.
        QCOMPARE(modal.content()->geometry().center(), QRect(0, 0, 400, 210).center());

        covered.clickAt(QPoint(200, 40)); // on the mask
        QCOMPARE(modal.isPresented(), false);
        // One change for opening, one for the mask click: the property flips with the click, not
        // at the end of the slide.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(beneath.count(), 0);

        // While it slides away, clicks already reach the view beneath.
        clock.step(100);
        QVERIFY(modal.sheetProgress() > 0);
        // The sheet is only 100 ms into its 350 ms way out, and this point lies on the button,
        // which starts at y 150.
        covered.clickAt(QPoint(200, 200));
        QCOMPARE(beneath.count(), 1);
        // 100 + 250 completes the 350 ms, and only then is the container hidden.
        clock.step(250);
        QCOMPARE(modal.sheetProgress(), 0.0);
        QVERIFY(!modal.isVisible());
    }

    // The sheet takes 210 of the 300 points of height, so 90 are left over: none above it at the
    // top, half (45) when centred, all 90 at the bottom.
    void alignmentPlacesTheSheet_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("top");
        QTest::newRow("top") << int(Qt::AlignTop) << 0;
        QTest::newRow("centre") << int(Qt::AlignCenter) << 45;
        QTest::newRow("bottom") << int(Qt::AlignBottom) << 90;
    }

    void alignmentPlacesTheSheet()
    {
        QFETCH(int, alignment);
        QFETCH(int, top);
        Covered covered;
        ModalViewContainer modal(&covered.view, true, Qt::Alignment(alignment), maskColor, sheetContent,
                                 false);
        QCOMPARE(modal.sheet()->geometry(), QRect(0, top, 400, 210));
        covered.view.resize(400, 600); // the sheet follows the view's size
        // At height 600 the sheet is 420 high and 180 are left over, so each expected top doubles:
        // 0, 90 and 180.
        QCOMPARE(modal.sheet()->geometry(), QRect(0, 2 * top, 400, 420));
    }

    // Made already presented, the sheet and mask show at once instead of staying invisible while the
    // container swallows every click.
    void madePresentedShowsAtOnce()
    {
        Covered covered;
        QVERIFY(QTest::qWaitForWindowExposed(&covered.view));
        QSignalSpy beneath(covered.button, &QPushButton::clicked);
        ModalViewContainer modal(&covered.view, true, Qt::AlignBottom, maskColor, sheetContent, false);
        QVERIFY(modal.isVisible());
        QCOMPARE(modal.sheetProgress(), 1.0);
        QCOMPARE(modal.maskOpacity(), 1.0);
        QVERIFY(modal.sheet()->isVisible());
        covered.clickAt(QPoint(200, 40));
        QVERIFY(!modal.isPresented());
        QCOMPARE(beneath.count(), 0);
    }

    // Two sheets over one view: the one made later lies above, also after views are added to the covered
    // view (each sheet raises itself then).
    void laterSheetsStayAbove()
    {
        Covered covered;
        QVERIFY(QTest::qWaitForWindowExposed(&covered.view));
        ModalViewContainer lower(&covered.view, true, Qt::AlignCenter, maskColor, sheetContent, false);
        ModalViewContainer upper(&covered.view, true, Qt::AlignCenter, maskColor, sheetContent, false);
        auto *added = new QLabel(QStringLiteral("added later"), &covered.view);
        added->show();
        // For sibling widgets the order of children() is the stacking order, and raise() moves a
        // widget to its end; a higher index therefore lies further up.
        const QObjectList order = covered.view.children();
        QVERIFY(order.indexOf(&upper) > order.indexOf(&lower));
        QVERIFY(order.indexOf(&lower) > order.indexOf(added));
        // The centred sheets start at y 45, so (5, 5) meets only masks, and the upper one must
        // win.
        QCOMPARE(covered.view.childAt(5, 5), upper.mask());
    }

    // Shown, the sheet takes the keyboard: its first control has the focus, Esc closes it and the focus goes
    // back to the field it came from. A sheet without controls holds the focus itself.
    void escClosesAndGivesTheFocusBack_data()
    {
        QTest::addColumn<bool>("withControl");
        QTest::newRow("sheet with a button") << true;
        QTest::newRow("sheet without controls") << false;
    }

    void escClosesAndGivesTheFocusBack()
    {
        QFETCH(bool, withControl);
        Covered covered;
        auto *field = new QLineEdit(&covered.view);
        field->setGeometry(0, 0, 200, 30);
        field->show();
        // Keyboard focus is only real in an active window, so the window is activated before the
        // field asks for focus.
        QApplication::setActiveWindow(&covered.view);
        QVERIFY(QTest::qWaitForWindowActive(&covered.view));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QPushButton *button = nullptr;
        ModalViewContainer modal(
            &covered.view, false, Qt::AlignCenter, maskColor,
            [&]() -> QWidget * {
                if (!withControl)
                    return sheetContent();
                button = new QPushButton(QStringLiteral("Cancel"));
                return button;
            },
            false);
        SteppedAnimationDriver clock;
        modal.setIsPresented(true);
        clock.step(ModalViewContainer::animationMs);
        QWidget *inSheet = withControl ? static_cast<QWidget *>(button) : &modal;
        QTRY_COMPARE(QApplication::focusWidget(), inSheet);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!modal.isPresented());
        // No clock step follows Esc: the focus must be back as soon as the key is handled, before
        // the slide out ends.
        QVERIFY(field->hasFocus());
    }

    void keyboardShortcutRunsItsAction()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QList<QKeySequence> pressed;
        layout->addWidget(onKeyboardShortcut(&window, QKeySequence(Qt::CTRL | Qt::Key_Return),
                                             [&](const QKeySequence &key) { pressed << key; }));
        layout->addWidget(new CapsuleBadge(Qt::red, 6, 16, QPointF(-4, 0)));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Return);
        // Return without Ctrl must not trigger the action; the modifier is part of the match.
        QVERIFY(pressed.isEmpty());
        QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
        // Comparing whole lists checks both that the action ran once and that it was given the key
        // it was registered for.
        QCOMPARE(pressed, (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Return)}));
    }

    // Renders the sheet in both appearances for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR not set");
        for (const bool dark : {false, true}) {
            // The look is applied before the widgets are made, so view and sheet are built under
            // it.
            AppPalette::apply(*qApp, dark ? AppPalette::Look::Dark : AppPalette::Look::Light);
            QWidget view;
            view.resize(400, 300);
            auto *layout = new QVBoxLayout(&view);
            layout->addWidget(new QLabel(QStringLiteral("A view covered by a sheet")));
            layout->addWidget(new QPushButton(QStringLiteral("Beneath")));
            layout->addStretch();
            ModalViewContainer modal(
                &view, true, Qt::AlignBottom, maskColor,
                [] {
                    auto *content = new QWidget;
                    // A plain child QWidget paints no background unless it is told to fill it.
                    content->setAutoFillBackground(true);
                    auto *inner = new QVBoxLayout(content);
                    inner->addWidget(new QLabel(QStringLiteral("Choose a prompt")), 0, Qt::AlignCenter);
                    inner->addWidget(new QPushButton(QStringLiteral("Done")), 0, Qt::AlignCenter);
                    return content;
                },
                false);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            // grab() renders the view with its children, so the sheet is in the picture. save()
            // returns false if the file can't be written, which fails the test.
            QVERIFY(view.grab().save(
                QDir(dir).filePath(dark ? "modal-sheet-dark.png" : "modal-sheet-light.png")));
        }
    }
};

QTEST_MAIN(tst_ModalViewContainer)
#include "tst_ModalViewContainer.moc"
