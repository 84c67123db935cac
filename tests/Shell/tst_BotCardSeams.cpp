/*
 * Checks that the bot profile card can be opened from a chats-list row and from the chat top bar
 * once BotCardSeams::install() has run. Both widgets read static registries shared by all their
 * instances, so init() empties these before each test and the tests call install() themselves.
 * Each test then builds a temporary store, opens the card through the owning widget, presses one
 * of the card's buttons and waits for the owner's flag to drop.
 */
#include "ChatStoreFixture.h"
#include "Models/Home/ChatRightData.h"
#include "Shell/BotCardSeams.h"
#include "Views/Bots/KSProfilePopverView.h"
#include "Views/Chat/Header/KSChatViewTopView.h"
#include "Views/Home/PeopleListCell.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Style/AppStyle.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

// The bot profile card where the shell registers it: the chats-list row's "View bot info" and the chat top
// bar's avatar; the card's edit hands over to the host's editor, and is hidden while there is none.
class tst_BotCardSeams : public QObject
{
    Q_OBJECT

    static QStringList menuTexts(PeopleListCell &cell)
    {
        // The caller deletes the menu, so each call must get a new one. That lets one cell be
        // asked before and after install(). The texts are copied out before the menu goes.
        std::unique_ptr<QMenu> menu(cell.contextMenu());
        QStringList texts;
        for (QAction *action : menu->actions())
            texts.append(action->text());
        return texts;
    }

    // A null sheet gives a null card, so a test fails at its QVERIFY instead of crashing here.
    static KSProfilePopverView *cardIn(QDialog *sheet)
    {
        return sheet ? sheet->findChild<KSProfilePopverView *>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(new AppStyle); }
    void init()
    {
        // The registries outlive a test. Without this reset the first test's check that the row
        // lacks the item would depend on which test ran before.
        PeopleListCell::sheets() = {};
        KSChatViewTopView::sheets() = {};
    }

    void rowOffersBotInfoOnceRegistered()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
        AIDataChatGroup *group = store.group(QStringLiteral("Group"));
        store.save();
        // Both cells are built before install(), so the later checks also show that existing rows
        // pick up the registration.
        PeopleListCell cell(bot, store.environment(), TabIndex::chat);
        PeopleListCell groupCell(group, store.environment(), TabIndex::chat);
        QVERIFY(!menuTexts(cell).contains(QStringLiteral("View bot info")));

        BotCardSeams::install();
        QVERIFY(menuTexts(cell).contains(QStringLiteral("View bot info")));
        QVERIFY(!menuTexts(groupCell).contains(QStringLiteral("View bot info")));

        cell.setShowProfile(true);
        KSProfilePopverView *card = cardIn(cell.profileSheet());
        QVERIFY(card);
        QVERIFY(card->closeButton());
        // isVisibleTo(card) asks only about hiding up to the card, so the answer does not depend
        // on the sheet being on screen.
        QVERIFY(!card->editButton()->isVisibleTo(card)); // no editor registered
        card->closeButton()->click();
        QTRY_VERIFY(!cell.showProfile());
    }

    // With an editor registered, the card's edit closes the card and opens the editor for the bot.
    void rowEditOpensTheEditor()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
        store.save();
        BotCardSeams::install();
        AIDataChatPeople *edited = nullptr;
        // Set after install(), so that the registration cannot overwrite it.
        PeopleListCell::sheets().editor = [&edited](AIDataChatPeople *target, AIUser *, std::function<void()>,
                                                    QWidget *parent) {
            edited = target;
            return new QLabel(QStringLiteral("editor"), parent);
        };
        PeopleListCell cell(bot, store.environment(), TabIndex::chat);
        cell.setShowProfile(true);
        KSProfilePopverView *card = cardIn(cell.profileSheet());
        QVERIFY(card);
        card->show();
        QTRY_VERIFY(card->editButton()->isVisible());
        card->editButton()->click();
        QTRY_VERIFY(!cell.showProfile());
        QVERIFY(cell.showEditRobot());
        QCOMPARE(edited, bot);
    }

    void topBarAvatarShowsTheCard()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
        AIDataChatSession *session = store.session(bot, 1);
        store.save();
        BotCardSeams::install();
        ChatRightData rightData;
        // The bar gets the address of rightData, which is declared first and so is destroyed after
        // the bar.
        KSChatViewTopView bar(bot, session, store.user, &rightData, store.defaults);
        bar.avatarButton()->click();
        QVERIFY(bar.model()->showProfilePopverView());
        KSProfilePopverView *card = bar.findChild<KSProfilePopverView *>();
        QVERIFY(card);
        QCOMPARE(card->model()->people(), bot);
        card->closeButton()->click();
        QTRY_VERIFY(!bar.model()->showProfilePopverView());
    }
};

QTEST_MAIN(tst_BotCardSeams)
#include "tst_BotCardSeams.moc"
