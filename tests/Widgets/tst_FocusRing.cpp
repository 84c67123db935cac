#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/Style/FocusRing.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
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
        const QImage shot = window.grab().toImage();
        const QPoint onRing(button->geometry().left() - FocusRing::outset + 1,
                            button->geometry().center().y());
        const QColor accent = AppPalette::color(QStringLiteral("mac-main-default"));
        const QColor seen = shot.pixelColor(onRing * shot.devicePixelRatio());
        QVERIFY2(qAbs(seen.red() - accent.red()) < 24 && qAbs(seen.green() - accent.green()) < 24 &&
                     qAbs(seen.blue() - accent.blue()) < 24,
                 qPrintable(seen.name()));

        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY(field->hasFocus());
        QTRY_VERIFY(!FocusRing::shownRing());
    }
};

QTEST_MAIN(tst_FocusRing)
#include "tst_FocusRing.moc"
