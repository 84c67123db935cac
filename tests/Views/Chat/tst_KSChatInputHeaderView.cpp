/*
 * Checks the row above the chat input: which model selector it offers, when its buttons show, and
 * what a click stores, logs or posts. Each test that needs a row builds a ChatInputFixture first
 * and then a HeaderWindow on it, which creates a session and shows the row in a real window.
 * Results are read from the row's widgets, from the fixture's recorded events and manager calls,
 * and from the stored text of a contact. Showing a group already publishes and logs its default
 * bot, so tests that look only at a later action clear the events first.
 */
#include "ChatInputFixture.h"
#include "ScreenshotLooks.h"

#include "App/AppContext.h"
#include "Core/Chat/ChatPageSettings.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Views/Bots/KSRobotListView.h"
#include "Views/Chat/Header/ChatHeaderIconButton.h"
#include "Views/Chat/Header/HeaderGPTSwitchView.h"
#include "Views/Chat/Header/HeaderModelSelectView.h"
#include "Views/Chat/Header/KSChatInputHeaderView.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Popover/KSPopContentView.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/Windows/DialogHook.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {
using Kind = PeopleObj::ChatbotType;
using Selector = KSChatInputHeaderViewModel::Selector;
using Place = ContentInViewType;

// A window of the given identifier holding one header, as the side bar or the main window holds it.
struct HeaderWindow
{
    // The window member is declared before controller, so it already exists when its address is
    // passed on as parent. The fixture's status, managers and defaults go into the row, so a test
    // has to declare its fixture before this object and thereby destroy it afterwards.
    HeaderWindow(ChatInputFixture &fixture, Place place, AIDataContact *contact,
                 const QString &identifier = {})
        : controller(new AICustomTextEditorController(&window))
    {
        // An explicit identifier wins; otherwise the place decides between the side bar's and the
        // main window's name.
        window.setObjectName(identifier.isEmpty() ? (place == Place::orbel ? QStringLiteral("orbelBar")
                                                                           : QStringLiteral("KSAppHomeView"))
                                                  : identifier);
        window.resize(400, 80);
        // Each HeaderWindow makes a session of its own, even for a contact that already has one.
        AIDataChatSession *session = fixture.session(contact);
        header = new KSChatInputHeaderView(place, contact, session, controller,
                                           {fixture.status, fixture.managers, fixture.defaults}, &window);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(12, 16, 12, 16);
        column->addWidget(header);
        column->addStretch(1);
        window.show();
        // Visibility checks and mouse clicks need a window that is really on screen. The run is
        // ended here because a QVERIFY would only leave the constructor and let the test go on.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the header's window was not shown");
    }
    KSChatInputHeaderViewModel *model() const { return header->model(); }

    // Held by value; the controller and the header are its children and are deleted with it.
    QWidget window;
    AICustomTextEditorController *controller;
    KSChatInputHeaderView *header = nullptr;
};

// Runs the action and returns the objects of the notifications called name that were posted
// meanwhile, in order and with duplicates. A notification without an object gives an empty string,
// so one such post is a list of one empty string, not an empty list. What is posted after the
// action has returned is not caught.
QStringList posted(const QString &name, std::function<void()> action)
{
    QStringList objects;
    auto connection = QObject::connect(&NotificationCenter::shared(), &NotificationCenter::posted,
                                       [&](const QString &posted, const QVariant &object) {
                                           if (posted == name)
                                               objects.append(object.toString());
                                       });
    action();
    // The slot refers to local variables of this function, so it must not stay connected once they
    // are gone.
    QObject::disconnect(connection);
    return objects;
}
} // namespace

class tst_KSChatInputHeaderView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The application takes ownership of the style.
    void initTestCase() { QApplication::setStyle(new AppStyle); }
    // Set for every test, since the screenshots switch the look.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }
    // The hook installed by a test refers to that test's local variables, so it is removed even
    // when the test stops early.
    void cleanup() { DialogHook::setOpenFileHook({}); }

    // The selector by partner: the model switch for a role-play bot, the picker for a group whose default
    // bot resolves, nothing otherwise.
    void theSelectorFollowsThePartner_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<int>("selector");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a role-play bot") << "role-play" << int(Selector::modelSwitch) << "";
        QTest::newRow("a model bot") << "gpt-4" << int(Selector::none) << "";
        QTest::newRow("a group with a default bot")
            << "group default" << int(Selector::modelPicker) << "Claude";
        // The stored default id matches no member here, so the row falls back to the GPT-3.5 bot.
        QTest::newRow("a group with a GPT-3.5 member")
            << "group fallback" << int(Selector::modelPicker) << "GPT-3.5";
        QTest::newRow("a group with neither") << "group neither" << int(Selector::none) << "";
    }
    void theSelectorFollowsThePartner()
    {
        QFETCH(QString, partner);
        QFETCH(int, selector);
        QFETCH(QString, shown);
        ChatInputFixture fixture;
        const ChatInputFixture::ModelBots bots = fixture.modelBots();
        AIDataChatPeople *claude = bots.claude;
        AIDataChatPeople *gpt3 = bots.gpt3;
        AIDataContact *contact = nullptr;
        if (partner == QLatin1String("role-play"))
            contact = fixture.bot(QStringLiteral("Poet"), Kind::rolePlayBot);
        else if (partner == QLatin1String("gpt-4"))
            contact = fixture.bot(QStringLiteral("GPT-4"), Kind::gpt4Bot);
        else if (partner == QLatin1String("group default"))
            contact = fixture.group({gpt3, claude}, claude->id());
        else if (partner == QLatin1String("group fallback"))
            contact = fixture.group({claude, gpt3}, QStringLiteral("gone"));
        else
            contact = fixture.group({claude});
        HeaderWindow window(fixture, Place::main, contact);
        QCOMPARE(int(window.model()->selector()), selector);
        KSChatInputHeaderView *header = window.header;
        // Each selector widget must exist exactly when it is the chosen one; the other accessor
        // returns null.
        QCOMPARE(header->modelSwitch() != nullptr, selector == int(Selector::modelSwitch));
        QCOMPARE(header->modelPicker() != nullptr, selector == int(Selector::modelPicker));
        if (selector == int(Selector::none)) {
            // The image button leads the row (the screenshot button waits for a capture).
            QCOMPARE(header->imageButton()->mapTo(header, QPoint()).x(), 0);
        }
        if (!shown.isEmpty()) {
            QCOMPARE(header->modelPicker()->defaultRobot()->name(), shown);
            // Showing the group publishes its default bot, logs it once and stores a fallback.
            QCOMPARE(fixture.status.defaultRobot()->name(), shown);
            // Comparing the whole list also proves that the bot was logged once and nothing else
            // was logged.
            QCOMPARE(fixture.events, QStringList{QStringLiteral("groupchat_default_answer_bot:") + shown});
            // Only the group rows have a non-empty shown text, so the cast is valid here.
            auto *group = static_cast<AIDataChatGroup *>(contact);
            // In the fallback row the stored id "gone" must have been replaced by that of the
            // GPT-3.5 bot.
            QCOMPARE(fixture.storedText(group, QStringLiteral("defaultRobotId")),
                     group->defaultRobot()->id());
        }
    }

    void theIconFollowsTheBotsModel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("icon");
        QTest::newRow("claude instant") << int(Kind::claudeInstant) << "model_claude";
        QTest::newRow("gpt-4") << int(Kind::gpt4Bot) << "gpt4_icon";
        QTest::newRow("gpt-3.5") << int(Kind::gpt3Bot) << "logo_gpt_3_5";
        QTest::newRow("bard") << int(Kind::bardBot) << "model_bard";
        // No icon name is expected for this kind, so the function has to return an empty string
        // and not some default icon.
        QTest::newRow("a chat bot") << int(Kind::chatAIBot) << "";
    }
    void theIconFollowsTheBotsModel()
    {
        QFETCH(int, kind);
        QFETCH(QString, icon);
        ChatInputFixture fixture;
        QCOMPARE(HeaderModelSelectView::modelIconName(fixture.bot(QStringLiteral("Bot"), Kind(kind))), icon);
    }

    // New chat needs a message in the session; the main window's row has neither New chat nor History.
    void newChatFollowsTheMessages()
    {
        ChatInputFixture fixture;
        AIDataChatPeople *bot = fixture.bot(QStringLiteral("GPT-4"), Kind::gpt4Bot);
        HeaderWindow sideBar(fixture, Place::orbel, bot);
        QVERIFY(sideBar.header->newChatButton()->isVisible());
        QVERIFY(!sideBar.header->newChatButton()->isEnabled());
        // The message is added after the row was built and the button is checked without waiting,
        // so the row has to follow the session as it changes.
        fixture.addMessage(sideBar.model()->session());
        QVERIFY(sideBar.header->newChatButton()->isEnabled());

        HeaderWindow main(fixture, Place::main, bot);
        QVERIFY(!main.header->newChatButton()->isVisible());
        QVERIFY(!main.header->historyButton()->isVisible());
    }

    void newChatAndHistory_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("event");
        QTest::newRow("a group chat") << true << "groupchat_newchat";
        QTest::newRow("a bot chat") << false << "orbelbar_new_chat";
    }
    void newChatAndHistory()
    {
        QFETCH(bool, group);
        QFETCH(QString, event);
        ChatInputFixture fixture;
        // The two branches yield different pointer types, so one is cast to their common base. The
        // group has no members and therefore no default bot.
        AIDataContact *contact = group ? static_cast<AIDataContact *>(fixture.group({}))
                                       : fixture.bot(QStringLiteral("GPT-4"), Kind::gpt4Bot);
        // Gives the clearing of the recent text below something to clear.
        contact->setRecentChatText(QStringLiteral("an old answer"));
        HeaderWindow window(fixture, Place::orbel, contact);
        AIDataChatSession *first = window.model()->session();
        // New chat is disabled for an empty session, and a click on a disabled button does
        // nothing.
        fixture.addMessage(first);
        fixture.events.clear();

        QTest::mouseClick(window.header->newChatButton(), Qt::LeftButton);
        // The transcript no longer shows its group-chat tip.
        QVERIFY(ChatPageSettings::groupTipClosed(fixture.defaults));
        // The session made by HeaderWindow and the one made by the click.
        QCOMPARE(contact->sessions().size(), 2);
        QVERIFY(contact->chatSessionId() != first->id());
        // Reads the stored value as well, so a change that was made only on the object would fail.
        QCOMPARE(fixture.storedText(contact, QStringLiteral("chatSessionId")), contact->chatSessionId());
        QCOMPARE(fixture.storedText(contact, QStringLiteral("recentChatText")), QString());
        QCOMPARE(fixture.events, QStringList{event});

        fixture.events.clear();
        const QStringList history = posted(KSChatInputHeaderViewModel::orbelShowHistory, [&] {
            QTest::mouseClick(window.header->historyButton(), Qt::LeftButton);
        });
        // One notification that carries no object. Unlike New chat, History logs the same event
        // for groups and bots.
        QCOMPARE(history, QStringList{QString()});
        QCOMPARE(fixture.events, QStringList{QStringLiteral("orbelbar_open_session_history")});
    }

    // The screenshot button shows once a capture is registered; in the side bar it keeps the side bar open.
    void theScreenshotButton()
    {
        ChatInputFixture fixture;
        AIDataChatPeople *bot = fixture.bot(QStringLiteral("GPT-4"), Kind::gpt4Bot);
        {
            // The inner block closes this window before the capture is registered and the second
            // window is built.
            HeaderWindow without(fixture, Place::orbel, bot);
            QVERIFY(!without.header->screenshotButton()->isVisible());
        }
        fixture.managers.captureRegistered = true;
        HeaderWindow window(fixture, Place::orbel, bot);
        QVERIFY(window.header->screenshotButton()->isVisible());
        QTest::mouseClick(window.header->screenshotButton(), Qt::LeftButton);
        // One call with true and none with false: the click alone doesn't lift the ban on closing
        // the side bar.
        QCOMPARE(fixture.managers.prohibitionClose, QList<bool>{true});
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(fixture.managers.captures, (QList<std::pair<AIDataContact *, bool>>{{bot, true}}));
        QCOMPARE(fixture.events, QStringList{QStringLiteral("chat_image_screenshot")});
    }

    // The image button closes its tip, then opens the picker on the side bar's panel (kept open until the
    // picker ends) or on the main window.
    void theImageButton_data()
    {
        QTest::addColumn<int>("place");
        // The calls expected by the time the picker opens: one true for the side bar, none for the
        // main window.
        QTest::addColumn<QList<bool>>("whileOpen");
        QTest::newRow("side bar") << int(Place::orbel) << QList<bool>{true};
        QTest::newRow("main window") << int(Place::main) << QList<bool>{};
    }
    void theImageButton()
    {
        QFETCH(int, place);
        QFETCH(QList<bool>, whileOpen);
        ChatInputFixture fixture;
        // Lends the managers of this local fixture to the shared AppContext; they are taken back
        // at the end of the test.
        AppContext::shared().setManagers(&fixture.managers);
        AIDataChatPeople *bot = fixture.bot(QStringLiteral("GPT-4"), Kind::gpt4Bot);
        HeaderWindow window(fixture, Place(place), bot);
        QWidget *pickerWindow = nullptr;
        QList<bool> flagWhileOpen;
        // Takes the place of the file dialog. It copies the calls recorded so far and then answers
        // at once with no file, as if the user had cancelled, so the whole exchange is over when
        // the click returns.
        DialogHook::setOpenFileHook(
            [&](const DialogHook::OpenFile &request, const DialogHook::OpenFileAnswer &answer) {
                pickerWindow = request.window;
                flagWhileOpen = fixture.managers.prohibitionClose;
                answer(std::nullopt);
            });
        const QStringList closed = posted(
            PopViewClose::name, [&] { QTest::mouseClick(window.header->imageButton(), Qt::LeftButton); });
        QCOMPARE(closed, QStringList{KSChatInputHeaderViewModel::selectImageTipId});
        QCOMPARE(pickerWindow, &window.window);
        QCOMPARE(flagWhileOpen, whileOpen);
        // While the picker is open the main window has recorded nothing, so last() relies on a
        // false being added when the picker ends. The side bar goes from true to false.
        QCOMPARE(fixture.managers.prohibitionClose.last(), false);
        AppContext::shared().setManagers(nullptr);
    }

    // Choosing a bot in the list (the default again, too) stores it, saves, closes the list and logs.
    void pickingADefaultBot()
    {
        ChatInputFixture fixture;
        const ChatInputFixture::ModelBots bots = fixture.modelBots();
        AIDataChatPeople *claude = bots.claude;
        AIDataChatGroup *group = fixture.group({bots.gpt3, claude}, bots.gpt3->id());
        HeaderWindow window(fixture, Place::main, group);
        HeaderModelSelectView *picker = window.header->modelPicker();
        // The first round changes the default from GPT-3.5 to Claude; the second picks Claude
        // again and must still store, close and log.
        for (AIDataChatPeople *chosen : {claude, claude}) {
            // Drops the event logged when the group was shown, and in the second round the one
            // from the first choice.
            fixture.events.clear();
            QTest::mouseClick(picker, Qt::LeftButton);
            QTRY_VERIFY(picker->robotList() && picker->robotList()->isVisible());
            QVERIFY(picker->showDefaultRobotList());
            // The choice goes through the list's model and not through a click on a row, so the
            // test doesn't depend on the list's layout.
            picker->robotList()->model()->chooseRobot(chosen);
            QCOMPARE(fixture.storedText(group, QStringLiteral("defaultRobotId")), chosen->id());
            QCOMPARE(picker->defaultRobot(), chosen);
            QTRY_VERIFY(!picker->listPopover()->isPresented());
            QVERIFY(!picker->showDefaultRobotList());
            QCOMPARE(fixture.events, QStringList{QStringLiteral("groupchat_default_answer_bot:Claude")});
        }
    }

    // Every row hears every published bot: another group's default, also a bot that both groups hold,
    // and a bot of no member, leave this group's choice alone.
    void otherGroupsBotsLeaveTheGroupAlone()
    {
        ChatInputFixture fixture;
        // The names are bound by position, so their order has to match the members of ModelBots.
        const auto [gpt3, claude, bard, gpt4] = fixture.modelBots();
        AIDataChatGroup *first = fixture.group({gpt3, claude}, claude->id());
        AIDataChatGroup *second = fixture.group({gpt3, bard}, gpt3->id());
        // The first row publishes Claude, then the second publishes GPT-3.5. GPT-3.5 is also a
        // member of the first group, which must keep Claude all the same.
        HeaderWindow main(fixture, Place::main, first);
        HeaderWindow sideBar(fixture, Place::orbel, second);
        QCOMPARE(fixture.status.defaultRobot(), gpt3);
        // Bard belongs to the second group only. Neither group may adopt it, so the first keeps
        // Claude and the second GPT-3.5.
        fixture.status.setDefaultRobot(bard);
        QCOMPARE(fixture.storedText(first, QStringLiteral("defaultRobotId")), claude->id());
        QCOMPARE(main.header->modelPicker()->defaultRobot(), claude);
        QCOMPARE(fixture.storedText(second, QStringLiteral("defaultRobotId")), gpt3->id());
    }

    // Another partner for the same row: the selector is chosen again and a group's default is adopted.
    void anotherPartner()
    {
        ChatInputFixture fixture;
        AIDataChatPeople *gpt3 = fixture.modelBots().gpt3;
        AIDataChatPeople *poet = fixture.bot(QStringLiteral("Poet"), Kind::rolePlayBot);
        HeaderWindow window(fixture, Place::main, poet);
        QVERIFY(window.header->modelSwitch());
        // No default id is given, so the group has to fall back to its GPT-3.5 member.
        AIDataChatGroup *group = fixture.group({gpt3});
        window.header->setChat(group, fixture.session(group));
        QVERIFY(!window.header->modelSwitch());
        QCOMPARE(window.header->modelPicker()->defaultRobot(), gpt3);
        // One event in all: the role-play bot logged nothing when it was shown.
        QCOMPARE(fixture.events, QStringList{QStringLiteral("groupchat_default_answer_bot:GPT-3.5")});
    }

    // The rows for a reviewer (set ORBEL_SCREENSHOT_DIR): a role-play bot in the side bar and a group in the
    // main window, in both looks.
    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            // A new fixture for each look, so the second picture starts from the same state as the
            // first.
            ChatInputFixture fixture;
            fixture.managers.captureRegistered = true;
            AIDataChatPeople *poet = fixture.bot(QStringLiteral("Poet"), Kind::rolePlayBot);
            // Set before the row is built, so that the model switch can show it from the start.
            poet->setChatModel(QStringLiteral("GPT-4.0"));
            HeaderWindow persona(fixture, Place::orbel, poet);
            // With a message in the session New chat is drawn enabled.
            fixture.addMessage(persona.model()->session());
            QVERIFY(persona.window.grab().save(
                dir.filePath(QStringLiteral("input-header-persona-%1.png").arg(look))));

            const ChatInputFixture::ModelBots bots = fixture.modelBots();
            HeaderWindow group(fixture, Place::main,
                               fixture.group({bots.gpt3, bots.claude, bots.gpt4}, bots.claude->id()));
            // The extra height makes room for the opened list below the row.
            group.window.resize(400, 260);
            HeaderModelSelectView *picker = group.header->modelPicker();
            QTest::mouseClick(picker, Qt::LeftButton);
            QTRY_VERIFY(picker->listPopover()->panel() && picker->listPopover()->panel()->isVisible());
            QWidget *panel = picker->listPopover()->panel();
            QImage image(group.window.size(), QImage::Format_ARGB32_Premultiplied);
            // The new image holds uninitialised pixels, so it gets the window colour before
            // anything is painted on it.
            image.fill(qApp->palette().color(QPalette::Window));
            QPainter painter(&image);
            group.window.render(&painter);
            // The list's panel is not part of the window's own rendering, so it is painted
            // separately at its offset from the window. With the window at (100, 200) and the
            // panel at (130, 250) it lands at (30, 50).
            panel->render(&painter, panel->geometry().topLeft() - group.window.geometry().topLeft());
            // Painting has to be finished before the image is saved.
            painter.end();
            QVERIFY(image.save(dir.filePath(QStringLiteral("input-header-group-%1.png").arg(look))));
        });
    }
};

// As the class is declared in this source file, the moc output is included after it.
QTEST_MAIN(tst_KSChatInputHeaderView)
#include "tst_KSChatInputHeaderView.moc"
