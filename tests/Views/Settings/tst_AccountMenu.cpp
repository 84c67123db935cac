/*
 * Exercises the account menu: the sequence of effects of sign-in, sign-out and invite, and the
 * buttons offered to an account, to a guest and where no invite window exists. Tests start signed
 * in with an emptied order list, to which the fixture and the test's callbacks append, so
 * comparing the list checks sequence as well as content. The user record is changed in place, and
 * a new view is built after a change. The remaining tests measure the drawn result, check the
 * border and save pictures.
 */
#include "Models/Settings/AccountMenuModel.h"
#include "ScreenshotLooks.h"
#include "SettingsFixture.h"
#include "Views/Settings/AccountNewMenuView.h"
#include "Widgets/Style/AppPalette.h"

#include <QLabel>
#include <QPushButton>

using FromType = AccountMenuModel::FromType;

class tst_AccountMenu : public QObject
{
    Q_OBJECT
    std::unique_ptr<SettingsFixture> m_fixture;

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<SettingsFixture>();
        m_fixture->signIn();
        // The tests need the stored record: the sign-out rows tell success by its absence.
        QTRY_VERIFY(m_fixture->recordStored());
        // Drops what signing in itself recorded, so that the list holds the tested action's
        // entries alone.
        m_fixture->order.clear();
    }
    void cleanup() { m_fixture.reset(); }

    void actionsLogCloseAndHandOver_data()
    {
        QTest::addColumn<FromType>("from");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("order");
        const QString close = QStringLiteral("post PopViewCloseName accoutview_pop");
        const QString login = QStringLiteral("post ShowLoginNotificationName");
        // The two origins differ in the logged name only. The sign-in names do not follow the
        // pattern of the others: "main_account_window_login" against
        // "main_window_account_window_sign_out".
        QTest::newRow("main sign in")
            << FromType::main << "sign in" << QStringList{"main_account_window_login", close, login};
        QTest::newRow("side bar sign in")
            << FromType::orbel << "sign in" << QStringList{"sidebar_account_window_login", close, login};
        QTest::newRow("main sign out")
            << FromType::main << "sign out"
            << QStringList{"main_window_account_window_sign_out", close, "signed out"};
        QTest::newRow("side bar sign out")
            << FromType::orbel << "sign out"
            << QStringList{"sidebar_account_window_sign_out", close, "signed out"};
        // Inviting opens its window before the menu is told to close; the other two actions close
        // the menu first.
        QTest::newRow("main invite") << FromType::main << "invite"
                                     << QStringList{"main_window_account_window_invite", "invite window",
                                                    close};
        QTest::newRow("side bar invite")
            << FromType::orbel << "invite"
            << QStringList{"sidebar_account_window_invite", "invite window", close};
    }
    void actionsLogCloseAndHandOver()
    {
        QFETCH(FromType, from);
        QFETCH(QString, action);
        AccountMenuModel model(from, m_fixture->context,
                               [this] { m_fixture->order.append("invite window"); });
        if (action == QLatin1String("sign in"))
            model.signIn();
        else if (action == QLatin1String("invite"))
            model.invite();
        else
            model.signOut();
        // The test adds this entry itself once the action has returned. It shows that the record
        // was gone by then, without waiting, but not whether it went before or after the menu
        // closed. For sign-in and invite the record must still be there, or the extra entry fails
        // the comparison.
        if (!m_fixture->recordStored())
            m_fixture->order.append(QStringLiteral("signed out"));
        QTEST(m_fixture->order, "order");
    }

    void rowsFollowTheKind()
    {
        // An empty lambda still counts as a set callback, so the invitation is offered; the {}
        // further down is an unset one.
        AccountMenuModel model(FromType::main, m_fixture->context, [] {});
        AccountNewMenuView account(model, m_fixture->user);
        QVERIFY(account.signOutButton() && account.inviteButton());
        // A button that does not belong to the kind is a null pointer here, not a hidden widget.
        QVERIFY(!account.signInButton());
        m_fixture->user->setRegisterType(QStringLiteral("device"));
        AccountNewMenuView guest(model, m_fixture->user);
        QVERIFY(guest.signInButton());
        QVERIFY(!guest.signOutButton() && !guest.inviteButton());
        // Without an invite window there is no invitation.
        m_fixture->user->setRegisterType(QStringLiteral("oauth2"));
        AccountMenuModel noInvite(FromType::main, m_fixture->context, {});
        AccountNewMenuView plain(noInvite, m_fixture->user);
        QVERIFY(plain.signOutButton() && !plain.inviteButton());
    }

    // The guest's "Sign in" is a pill (a style sheet draws no rounding on a button lower than twice its
    // radius: it showed as a bare rectangle); the invitation's text shows whole beside its button.
    void buttonsAreRoundAndTextsWhole()
    {
        AccountMenuModel model(FromType::main, m_fixture->context, [] {});
        AccountNewMenuView account(model, m_fixture->user);
        account.show();
        QVERIFY(QTest::qWaitForWindowExposed(&account));
        auto *text = account.findChild<QLabel *>(QStringLiteral("menuInviteText"));
        QVERIFY(text);
        // Wrapping at the available width makes text that does not fit grow in height; a single
        // word wider than the label shows up in the width instead.
        const QRect needed =
            text->fontMetrics().boundingRect(text->contentsRect(), Qt::TextWordWrap, text->text());
        QVERIFY2(needed.width() <= text->contentsRect().width() &&
                     needed.height() <= text->contentsRect().height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(text->contentsRect().width())
                                .arg(text->contentsRect().height())));

        m_fixture->user->setRegisterType(QStringLiteral("device"));
        AccountNewMenuView guest(model, m_fixture->user);
        guest.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guest));
        const QImage shot = guest.grab().toImage();
        const QRect button = guest.signInButton()->geometry();
        // Geometry is in logical pixels and the image in device pixels: at a ratio of 2 the point
        // (10, 20) is read at (20, 40).
        const QColor corner = shot.pixelColor(button.topLeft() * shot.devicePixelRatio());
        // Inside the pill, left of the text.
        const QPoint inside(button.left() + 6, button.center().y());
        const QColor fill = shot.pixelColor(inside * shot.devicePixelRatio());
        QCOMPARE(fill, AppPalette::color(QStringLiteral("mac-main-default")));
        // A square button would have its fill colour in the corner too.
        QVERIFY2(corner != fill, qPrintable(corner.name()));
    }

    void borderInTheDarkLookOnly()
    {
        // borderWidth() is static and follows the palette applied last. Ending with Light leaves
        // that look to the tests after this one.
        AppPalette::apply(*qApp, AppPalette::Look::Dark);
        QCOMPARE(AccountNewMenuView::borderWidth(), 1);
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        QCOMPARE(AccountNewMenuView::borderWidth(), 0);
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            AccountMenuModel model(FromType::orbel, m_fixture->context, [] {});
            AccountNewMenuView view(model, m_fixture->user);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QVERIFY(view.grab().save(dir.filePath(QStringLiteral("account-popover-%1.png").arg(look))));
            m_fixture->user->setRegisterType(QStringLiteral("device"));
            AccountNewMenuView guest(model, m_fixture->user);
            guest.show();
            QVERIFY(QTest::qWaitForWindowExposed(&guest));
            QVERIFY(guest.grab().save(dir.filePath(QStringLiteral("account-popover-guest-%1.png").arg(look))));
            // The looks share one user record; left as a guest, it would turn the next look's
            // first picture into a second guest picture.
            m_fixture->user->setRegisterType(QStringLiteral("oauth2"));
        });
        // The looks change the application-wide palette, so it is set back.
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }
};

QTEST_MAIN(tst_AccountMenu)
#include "tst_AccountMenu.moc"
