// The quick-ask result page's controls (offscreen widgets, real store, answers from the fake service, an
// injected language identifier): the translate picker, the two previews of the question, Esc by state and
// "Continue in chat" into the default group chat.
#include "QuickAskFixture.h"
#include "QuickAskService.h"
#include "RecordingScreenSpaces.h"
#include "ScriptedLanguageIdentifier.h"

#include "App/AppManager.h"
#include "App/Links/ShellManagers.h"
#include "Core/Chat/AIChatManage.h"
#include "Core/Chat/ChatActions.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/QuickAsk/BottomHotKeyTipModel.h"
#include "Models/QuickAsk/FastSmartSearchResultModel.h"
#include "Models/QuickAsk/LanguageListState.h"
#include "Models/QuickAsk/TranslateLanguageModel.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIPrompt.h"
#include "Views/QuickAsk/BottomHotKeyTipView.h"
#include "Views/QuickAsk/CopiedNotice.h"
#include "Views/QuickAsk/FastSmartSearchResultView.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "Views/QuickAsk/HeaderSearchView.h"
#include "Views/QuickAsk/InputPreview.h"
#include "Views/QuickAsk/KeyHintButton.h"
#include "Views/QuickAsk/LanguageCodesView.h"
#include "Views/QuickAsk/ResultInputPreview.h"
#include "Views/QuickAsk/ResultView.h"
#include "Views/QuickAsk/TranslateLanguageView.h"
#include "WebPage/Transcript/ResultModel.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AITextField.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTest>

using AskStatusType = FastSmartSearchManage::AskStatusType;
using EscType = BottomHotKeyTipModel::EscType;
using PageType = FastSmartSearchManage::PageType;
using ShowStyle = FastSmartSearchManage::ShowStyle;

namespace {
// The main window as the app manager reaches it: what it was asked to do.
class RecordingManagers : public ShellManagers
{
public:
    void selectFirstGroupChat() override { ++groupChats; }
    void activateApplication() override { ++activations; }
    int groupChats = 0;
    int activations = 0;
};
} // namespace

class tst_QuickAskResultControls : public QObject
{
    Q_OBJECT

    QuickAskService m_service;
    // A French system: French text goes to English, other text to French.
    ScriptedLanguageIdentifier m_languages{
        {{"Bonjour tout le monde", "fr"}, {"Good morning everyone", "en"}}};
    std::unique_ptr<QuickAskFixture> f;
    std::unique_ptr<FastSmartSearchView> root;

    FastSmartSearchManage &manager() { return *f->manager; }
    FastSmartSearchResultView *page() { return root->resultPage(); }
    SettingsStore &defaults() { return f->context().defaults().localStorage(); }
    BottomHotKeyTipView *tips() { return page()->tips(); }
    void key(quint32 code) { manager().keyDownSubject.send(code); }
    // Typed into the header's field; the field reports its text on the next turn of the event loop.
    void typeInHeader(const QString &text)
    {
        QTest::keyClicks(page()->header()->field()->field(), text);
        QTRY_COMPARE(tips()->model().runActionEnabled(), !text.isEmpty());
    }

    AIPrompt *prompt(const QString &name, const QString &key, const QString &text)
    {
        auto *made = f->store.view()->insert<AIPrompt>();
        made->setName(name);
        made->setKey(key);
        made->setPrompt(text);
        made->setUniqueId(QStringLiteral("id-") + name);
        f->store.user->addPromptsObject(made);
        f->store.save();
        return made;
    }
    AIPrompt *translate()
    {
        return prompt(QStringLiteral("Translate"), QStringLiteral("translate"),
                      QStringLiteral("Into ${lang}: ${input}"));
    }
    QStringList eventsNamed(const QString &prefix)
    {
        QStringList found;
        for (const QString &event : f->store.events) {
            if (event.startsWith(prefix))
                found.append(event);
        }
        return found;
    }
    void answered(const QString &question, const QByteArray &answer = QuickAskService::piece("Four.", true))
    {
        m_service.answer(answer);
        manager().beginAsk(nullptr, question);
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.start());
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        ResultModel::setBridgeWriter([](const ChatBridgeCall &) {});
    }
    void cleanupTestCase() { ResultModel::releasePage(); }
    void init()
    {
        m_service.fake.reset();
        f = std::make_unique<QuickAskFixture>(m_service.transport(), [this](const QString &text) {
            return LanguageCode::suggestedTarget(text, LanguageCode::Code::fr, m_languages);
        });
        root = std::make_unique<FastSmartSearchView>(manager(), f->store.view(), defaults());
        root->show();
    }
    void cleanup()
    {
        root.reset();
        f.reset();
        m_service.queue.drain();
    }

    // The title by stored target and text; a choice stores it and closes; Auto again recomputes at once; a
    // stored value that is no code reads Auto.
    void translateTitle()
    {
        manager().beginAsk(translate(), std::nullopt);
        TranslateLanguageView *picker = page()->inputPreview()->picker();
        QVERIFY(picker);
        QCOMPARE(picker->titleLabel()->text(), QStringLiteral("Auto"));
        typeInHeader(QStringLiteral("Bonjour tout le monde"));
        QCOMPARE(picker->titleLabel()->text(), QStringLiteral("Auto(English)"));

        QTest::mouseClick(picker->button(), Qt::LeftButton);
        QTRY_VERIFY(picker->list());
        QVERIFY(picker->model().state().isActivationLanguages());
        QTest::mouseClick(picker->list()->row(LanguageCode::Code::de), Qt::LeftButton);
        QCOMPARE(defaults().stringValue(SettingsKeys::quickQueryTranslateLanguageCode), QStringLiteral("de"));
        QVERIFY(!picker->model().isShowLanguageList());
        QVERIFY(!picker->popover()->isPresented());
        QCOMPARE(picker->titleLabel()->text(), QStringLiteral("Deutsch"));

        // Auto again: worked out at once from the question (the header's text moved into it). Each change of
        // the target after an ask asks again.
        for (int i = 0; i < 3; ++i)
            m_service.answer(QuickAskService::piece("Hallo.", true));
        QTest::keyClick(page()->header()->field()->field(), Qt::Key_Return);
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        TranslateLanguageView *answerPicker = page()->resultView()->picker();
        QVERIFY(answerPicker);
        QCOMPARE(answerPicker->titleLabel()->text(), QStringLiteral("Deutsch"));
        answerPicker->model().state().completeLanguageSelection.send(LanguageCode::Code::Auto);
        QCOMPARE(answerPicker->titleLabel()->text(), QStringLiteral("Auto(English)"));

        defaults().setValue(SettingsKeys::quickQueryTranslateLanguageCode, QStringLiteral("xx"));
        QCOMPARE(answerPicker->model().storageLanguageCode(), LanguageCode(LanguageCode::Code::Auto));
    }

    // Return with no highlighted row stores nothing and keeps the list open; opening takes the keyboard off
    // the header's field, closing gives it back.
    void translateListKeysAndFocus()
    {
        manager().beginAsk(translate(), std::nullopt);
        root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root.get()));
        AITextField *field = page()->header()->field()->field();
        field->setFocus();
        QVERIFY(field->hasFocus());
        TranslateLanguageView *picker = page()->inputPreview()->picker();
        picker->model().buttonClicked();
        QTRY_VERIFY(picker->list());
        QVERIFY(!field->hasFocus());
        // No row lit (the pointer is not over the list).
        picker->list()->model()->pointerLeftList();
        QVERIFY(!picker->list()->model()->select());
        picker->model().shortcutKey(QKeyCombination(Qt::Key_Return));
        QVERIFY(picker->model().isShowLanguageList());
        QVERIFY(!defaults().contains(SettingsKeys::quickQueryTranslateLanguageCode));
        picker->model().buttonClicked();
        QVERIFY(!picker->model().isShowLanguageList());
        QTRY_VERIFY(field->hasFocus());
    }

    // Before an ask: the title, a colon, a carriage return and the input in quotes; the translate row.
    void inputPreview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("rowLabel");

        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "Ask Orbel:\r\"\""
                                 << "";
        QTest::newRow("prompt and input") << "Explain"
                                          << "custom1"
                                          << "Explain ${input}"
                                          << "abc"
                                          << "Explain:\r\"abc\""
                                          << "";
        QTest::newRow("translate") << "Translate"
                                   << "translate"
                                   << "Into ${lang}: ${input}"
                                   << "x"
                                   << "Translate:\r\"x\""
                                   << "Target language:";
        QTest::newRow("translate without template") << "Translate"
                                                    << "translate"
                                                    << ""
                                                    << ""
                                                    << "Translate:\r\"\""
                                                    << "Ask Orbel:";
    }
    void inputPreview()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(QString, preview);
        QFETCH(QString, rowLabel);
        manager().beginAsk(name.isEmpty() ? nullptr : prompt(name, key, text), std::nullopt);
        typeInHeader(typed);
        InputPreview *shown = page()->inputPreview();
        QCOMPARE(shown->previewText(), preview);
        QCOMPARE(shown->rowLabel() ? shown->rowLabel()->text() : QString(), rowLabel);
        QCOMPARE(bool(shown->picker()), !rowLabel.isEmpty());
    }

    // While an answer is being asked the preview keeps its text.
    void inputPreviewKeptWhileAsking()
    {
        root.reset();
        InputPreview preview(manager(), defaults());
        manager().setResultPageInput(QStringLiteral("first"));
        QCOMPARE(preview.previewText(), QStringLiteral("Ask Orbel:\r\"first\""));
        manager().askStatusType.send(AskStatusType::ask);
        manager().setResultPageInput(QStringLiteral("second"));
        QCOMPARE(preview.previewText(), QStringLiteral("Ask Orbel:\r\"first\""));
    }

    // Once asked: collapsed to one line, expanded read-only; a new ask collapses it; Copy puts exactly the
    // question on the clipboard as plain text and shows "Copied"; without a question Copy does nothing.
    void resultInputPreview()
    {
        answered(QStringLiteral("Why is the sky blue? A long question that goes on and on"));
        ResultInputPreview *card = page()->resultInputPreview();
        QVERIFY(card);
        QVERIFY(!page()->inputPreview());
        QVERIFY(!card->isExpanded());
        QCOMPARE(card->titleLabel()->text(), QStringLiteral("Ask Orbel:"));
        QTest::mouseClick(card->expandButton(), Qt::LeftButton);
        QVERIFY(card->isExpanded());
        QVERIFY(card->textArea()->isReadOnly());
        QVERIFY(card->textArea()->height() <= 3 * card->textArea()->fontMetrics().lineSpacing() + 10);

        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(card->copyButton(), Qt::LeftButton);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(data->text(), QStringLiteral("Why is the sky blue? A long question that goes on and on"));
        QVERIFY(page()->model().copied());

        m_service.answer(QuickAskService::piece("Again.", true));
        typeInHeader(QStringLiteral("and then?"));
        QTest::keyClick(page()->header()->field()->field(), Qt::Key_Return);
        QVERIFY(!card->isExpanded());

        root.reset();
        manager().backToSearch();
        manager().setResultSearch(std::nullopt);
        int copies = 0;
        ResultInputPreview alone(manager(), [&copies] { ++copies; });
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        alone.copyQuestion();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QCOMPARE(copies, 0);
    }

    // What Esc does by state; the small style never goes back.
    void escChooser_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<AskStatusType>("status");
        QTest::addColumn<ShowStyle>("style");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<EscType>("expected");

        QTest::newRow("typed wins") << true << AskStatusType::ask << ShowStyle::small << true
                                    << EscType::clearContent;
        QTest::newRow("asking stops")
            << false << AskStatusType::ask << ShowStyle::normal << true << EscType::stop;
        QTest::newRow("small, nothing asked")
            << false << AskStatusType::none << ShowStyle::small << false << EscType::closeWindow;
        QTest::newRow("small, finished")
            << false << AskStatusType::finish << ShowStyle::small << true << EscType::closeWindow;
        QTest::newRow("normal, nothing asked")
            << false << AskStatusType::none << ShowStyle::normal << false << EscType::goBack;
        QTest::newRow("normal, asked")
            << false << AskStatusType::finish << ShowStyle::normal << true << EscType::closeWindow;
    }
    void escChooser()
    {
        QFETCH(bool, typed);
        QFETCH(AskStatusType, status);
        QFETCH(ShowStyle, style);
        QFETCH(bool, asked);
        QFETCH(EscType, expected);
        QCOMPARE(BottomHotKeyTipModel::chooseEscType(typed, status, style, asked), expected);
    }

    // With text Esc clears, and the next acts by state: nothing asked in the normal style goes back.
    void escClearsThenGoesBack()
    {
        manager().beginAsk(nullptr, std::nullopt);
        KeyHintButton *esc = tips()->escapeHint();
        QCOMPARE(esc->title(), QStringLiteral("Go Back"));
        typeInHeader(QStringLiteral("abc"));
        QCOMPARE(esc->title(), QStringLiteral("Clear Content"));
        key(QuickAskDesktop::keyEscape);
        QCOMPARE(page()->header()->field()->text(), QString());
        QCOMPARE(manager().resultPageInput(), QString());
        QCOMPARE(esc->title(), QStringLiteral("Go Back"));
        QTest::mouseClick(esc, Qt::LeftButton);
        QCOMPARE(manager().pageType(), PageType::search);
        QCOMPARE(eventsNamed(QStringLiteral("fastSmartAsk_esc")),
                 (QStringList{"fastSmartAsk_esc_clear_content", "fastSmartAsk_esc_goBack"}));
    }

    // Streaming reads "Stop generating" and Esc stops; then "Close Window" with Continue for an answer with
    // text, and Esc closes the panel and goes back.
    void escStopsThenCloses()
    {
        manager().start();
        f->hotKey();
        QVERIFY(f->showing());
        const QByteArray first = QuickAskService::piece("Light is ", false);
        m_service.answer(first + QuickAskService::piece("scattered.", true), {int(first.size())}, 3000);
        manager().beginAsk(nullptr, QStringLiteral("Why?"));
        KeyHintButton *esc = tips()->escapeHint();
        QCOMPARE(esc->title(), QStringLiteral("Stop generating"));
        QVERIFY(!tips()->continueHint()->isVisibleTo(tips()));
        QVERIFY(!tips()->continueShortcut()->isEnabled());
        QTRY_VERIFY(manager().resultTextModel() && !manager().resultTextModel()->text.isEmpty());
        key(QuickAskDesktop::keyEscape);
        QCOMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(esc->title(), QStringLiteral("Close Window"));
        QVERIFY(tips()->continueHint()->isVisibleTo(tips()));
        QVERIFY(tips()->continueShortcut()->isEnabled());
        key(QuickAskDesktop::keyEscape);
        QVERIFY(!f->showing());
        QCOMPARE(manager().pageType(), PageType::search);
        QCOMPARE(eventsNamed(QStringLiteral("fastSmartAsk_esc")),
                 (QStringList{"fastSmartAsk_esc_stop", "fastSmartAsk_esc_close"}));

        // On the question page Esc is not this bar's.
        BottomHotKeyTipModel bar(manager());
        f->hotKey();
        bar.handleKey(QuickAskDesktop::keyEscape);
        QVERIFY(f->showing());
    }

    // Continue in chat: the exchange lands in the default group chat, whose contact the notification
    // carries; the panel closes, back on its question page, and the main window is asked for. Without the
    // default group the panel stays as it was; Ctrl+J is off while streaming or with an empty answer.
    void continueInChat()
    {
        AIChatManage engine(&f->store.controller, f->context().defaults(), m_service.transport());
        ChatActions actions(engine);
        f->context().setChatActions(&actions);
        RecordingManagers managers;
        RecordingScreenSpaces spaces;
        AppManager app(f->context(), managers, spaces);
        QList<QVariant> posted;
        connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                [&posted](const QString &name, const QVariant &payload) {
                    if (name == BottomHotKeyTipModel::chatWithSelectedPeople)
                        posted.append(payload);
                });

        answered(QStringLiteral("What is 2+2?"), QuickAskService::piece("", true));
        QVERIFY(!tips()->continueShortcut()->isEnabled());
        answered(QStringLiteral("What is 2+2?"));
        QVERIFY(tips()->continueShortcut()->isEnabled());
        // No default group: nothing changes.
        QVERIFY(!tips()->model().continueInChat());
        QCOMPARE(manager().pageType(), PageType::result);
        QVERIFY(posted.isEmpty());

        auto *group = f->store.view()->insert<AIDataChatGroup>();
        group->setId(QStringLiteral("group-1"));
        group->setLocalId(QStringLiteral("gp10000"));
        group->setUser(f->store.user);
        f->store.save();
        manager().start();
        f->hotKey();
        QVERIFY(f->showing());
        Q_EMIT tips()->continueShortcut()->activated();
        QCOMPARE(posted.size(), 1);
        QCOMPARE(qvariant_cast<QObject *>(posted.first().toMap().value(QStringLiteral("contact"))),
                 static_cast<QObject *>(group));
        QCOMPARE(manager().pageType(), PageType::search);
        QVERIFY(!f->showing());
        QCOMPARE(managers.activations, 1);
        QCOMPARE(managers.groupChats, 1);
        QCOMPARE(group->sessions().size(), 1);
        QCOMPARE(group->sessions().first()->messages().size(), 2);
        f->context().setChatActions(nullptr);
    }
};

QTEST_MAIN(tst_QuickAskResultControls)
#include "tst_QuickAskResultControls.moc"
