/*
 * Tests the chip of a prompt above the message editor: its title, its language label and the
 * language list it opens. Every test builds its own ChatInputFixture and then a ChipWindow on it,
 * so stored languages and contacts do not pass from one test to the next. ChipWindow gives the
 * chip and the editor one controller, over which keys pressed in the editor can reach the open
 * list. The stored code and the contact's auto language together make the label, and a test that
 * needs a certain stored code writes it before the window is built.
 */
#include "ChatInputFixture.h"
#include "ScreenshotLooks.h"

#include "Store/Entities/AIPrompt.h"
#include "Views/Chat/Input/InputPromptView.h"
#include "Views/QuickAsk/LanguageCodesView.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Popover/KSPopContentView.h"
#include "Widgets/Popover/KSPopViewModeifer.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {
using Code = LanguageCode::Code;

// An active window of a chat input: the chip of a prompt over the message editor, whose host takes Return,
// Up, Down and Shift+Up from it.
struct ChipWindow
{
    ChipWindow(ChatInputFixture &fixture, const QString &key,
               const QString &name = QStringLiteral("Translate"))
        : controller(new AICustomTextEditorController(&window))
    {
        contact = fixture.bot(QStringLiteral("GPT-4"), PeopleObj::ChatbotType::gpt4Bot);
        prompt = fixture.view()->insert<AIPrompt>();
        // The key and the name are set before the chip is built from the prompt, and the key
        // decides whether the chip has a language button at all.
        prompt->setKey(key);
        prompt->setName(name);
        contact->setAiprompt(prompt);
        AICustomTextEditorView::StateData state;
        QList<KeyCombo> combos;
        // Shift+Up is registered beside the plain keys so that the editor gives it away as well.
        // shiftUpNeverReachesTheList() then shows that the list does not react to it, not merely
        // that the editor kept it.
        for (const QKeyCombination combination :
             {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Up), QKeyCombination(Qt::Key_Down),
              QKeyCombination(Qt::ShiftModifier, Qt::Key_Up)})
            combos.append(KeyCombo::fromQt(combination));
        state.returnKeyboardShortcuts = combos;
        chip = new InputPromptView(controller, prompt, contact, fixture.defaults.localStorage(), &window);
        editor = new AICustomTextEditorView(controller, state, &window);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(chip);
        column->addWidget(editor);
        window.resize(420, 140);
        window.move(200, 400);
        window.show();
        window.activateWindow();
        // Focus and key checks mean nothing in an inactive window, so the run ends here instead of
        // failing later in a misleading place.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the input's window did not become active");
        textView()->setFocus();
    }
    QTextEdit *textView() const { return controller->textView(); }

    // Clicks the language button and waits for the list.
    LanguageCodesView *openList()
    {
        // Works only for a translate prompt, since the chip has no language button for other keys.
        QTest::mouseClick(chip->languageButton(), Qt::LeftButton);
        // QVERIFY returns without a value and cannot be used in a function that returns a pointer,
        // hence the fatal message.
        if (!QTest::qWaitFor([this] { return chip->languageList() && chip->languageList()->isVisible(); }))
            qFatal("the language list was not shown");
        return chip->languageList();
    }

    // Declared first because members are built in this order and the controller takes the window's
    // address as its parent. It is also destroyed last, and its children go with it.
    QWidget window;
    AICustomTextEditorController *controller;
    AIDataChatPeople *contact = nullptr;
    AIPrompt *prompt = nullptr;
    InputPromptView *chip = nullptr;
    AICustomTextEditorView *editor = nullptr;
};

QString stored(ChatInputFixture &fixture)
{
    // A missing value reads as an empty string, so a comparison with a real code fails plainly.
    return fixture.defaults.localStorage().stringValue(InputPromptViewModel::storageKey).value_or(QString());
}
} // namespace

class tst_InputPromptView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setStyle(new AppStyle);
        // Some expected labels contain English language names such as "French", so the locale must
        // not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // screenshots() goes through both looks, so each test starts from the light one again.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    void theLanguageLabel_data()
    {
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<QString>("autoLanguage");
        QTest::addColumn<QString>("label");
        // A stored language is shown by its own name, and the auto language "fr" has no say.
        QTest::newRow("a language") << "de"
                                    << "fr"
                                    << "Deutsch";
        // Under Auto the target is added in brackets, named in English and not as "Français".
        QTest::newRow("auto resolved") << "auto"
                                       << "fr"
                                       << "Auto(French)";
        // A target that is no known code is dropped from the label, just like an empty one.
        QTest::newRow("auto with an unknown value") << "auto"
                                                    << "xx"
                                                    << "Auto";
        QTest::newRow("auto unresolved") << "auto"
                                         << ""
                                         << "Auto";
        // A stored value that is no known code counts as Auto, so the auto language "es" shows.
        QTest::newRow("an unknown stored value") << "klingon"
                                                 << "es"
                                                 << "Auto(Spanish)";
    }
    void theLanguageLabel()
    {
        QFETCH(QString, storedCode);
        QFETCH(QString, autoLanguage);
        QFETCH(QString, label);
        ChatInputFixture fixture;
        // Stored before the window is built, so the chip starts with this code.
        fixture.defaults.localStorage().setValue(InputPromptViewModel::storageKey, storedCode);
        ChipWindow window(fixture, InputPromptViewModel::translateKey);
        // Set after the chip exists, so the label has to follow the change and not just read the
        // value once.
        window.contact->setAutoLanguage(autoLanguage);
        QCOMPARE(window.chip->languageLabel()->text(), label);
    }

    void theTitle_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("languageButton");
        QTest::newRow("translate") << "translate"
                                   << "Translate into" << true;
        // "Translate" is the prompt's name here, the default of ChipWindow. Only the translate key
        // replaces the name with a fixed title.
        QTest::newRow("another preset") << "summarize"
                                        << "Translate" << false;
        QTest::newRow("no key") << ""
                                << "Translate" << false;
    }
    void theTitle()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(bool, languageButton);
        ChatInputFixture fixture;
        ChipWindow window(fixture, key);
        QCOMPARE(window.chip->titleLabel()->text(), title);
        // Without the translate key the button does not exist at all; it is not merely hidden.
        QCOMPARE(window.chip->languageButton() != nullptr, languageButton);
    }

    // With the list just opened, Down, Down, Return picks the language two rows below the stored one
    // (wrapping), from the invisible shortcuts (caret out of the editor) or from the editor; the list
    // closes and the caret is back in the editor.
    void keysPickALanguage_data()
    {
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<bool>("fromEditor");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("label");
        QTest::newRow("shortcuts") << "fr" << false << "de"
                                   << "Deutsch";
        // Two steps down from "vi" run past the end of the list and reach "en" from the top.
        QTest::newRow("shortcuts, wrapping") << "vi" << false << "en"
                                             << "English";
        QTest::newRow("editor") << "fr" << true << "de"
                                << "Deutsch";
    }
    void keysPickALanguage()
    {
        QFETCH(QString, storedCode);
        QFETCH(bool, fromEditor);
        QFETCH(QString, picked);
        QFETCH(QString, label);
        ChatInputFixture fixture;
        fixture.defaults.localStorage().setValue(InputPromptViewModel::storageKey, storedCode);
        ChipWindow window(fixture, InputPromptViewModel::translateKey);
        window.openList();
        // Opening the list takes the caret out of the editor, which is the starting point for the
        // rows that send keys to the window.
        QVERIFY(!window.textView()->hasFocus());
        QWidget *keys = &window.window;
        if (fromEditor) {
            // Brings the caret back while the list stays open, so the keys now have to travel
            // through the editor.
            window.textView()->setFocus();
            keys = window.textView();
        }
        // The two Downs only move the selection; Return picks it.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
            QTest::keyClick(keys, key);
        // The pick is stored and shown at once, while the closing of the popover is waited for.
        QCOMPARE(stored(fixture), picked);
        QCOMPARE(window.chip->languageLabel()->text(), label);
        QTRY_VERIFY(!window.chip->languagePopover()->isPresented());
        // The list's state has to be switched off along with the popover, or later keys would
        // still be meant for a closed list.
        QVERIFY(!window.chip->languageListState()->isActivationLanguages());
        QVERIFY(window.textView()->hasFocus());
        // The editor's text is untouched by the keys.
        QVERIFY(window.textView()->toPlainText().isEmpty());
    }

    // Shift+Up from the editor or the window never reaches the list.
    void shiftUpNeverReachesTheList()
    {
        ChatInputFixture fixture;
        fixture.defaults.localStorage().setValue(InputPromptViewModel::storageKey, QStringLiteral("fr"));
        ChipWindow window(fixture, InputPromptViewModel::translateKey);
        LanguageCodesView *list = window.openList();
        // First by way of the window's shortcuts, then from the editor, as these are the two ways
        // a key can reach the list.
        QTest::keyClick(&window.window, Qt::Key_Up, Qt::ShiftModifier);
        window.textView()->setFocus();
        QTest::keyClick(window.textView(), Qt::Key_Up, Qt::ShiftModifier);
        // Taken for a plain Up, either press would have moved the selection away from "fr".
        QCOMPARE(list->model()->select()->rawValue(), QStringLiteral("fr"));
        QVERIFY(window.chip->languagePopover()->isPresented());
    }

    // Closing the chip closes the list at once and takes the prompt off the contact. The stored
    // language stays "ja", because closing is not a pick.
    void closingTheChipWithTheListOpen()
    {
        ChatInputFixture fixture;
        fixture.defaults.localStorage().setValue(InputPromptViewModel::storageKey, QStringLiteral("ja"));
        ChipWindow window(fixture, InputPromptViewModel::translateKey);
        window.openList();
        QTest::mouseClick(window.chip->closeButton(), Qt::LeftButton);
        QVERIFY(!window.chip->languagePopover()->isPresented());
        QVERIFY(!window.contact->aiprompt());
        QCOMPARE(stored(fixture), QStringLiteral("ja"));
    }

    // Switching to Auto works out the target for the editor's text; switching away leaves it.
    void autoFollowsTheText()
    {
        ChatInputFixture fixture;
        fixture.defaults.localStorage().setValue(InputPromptViewModel::storageKey, QStringLiteral("en"));
        ChipWindow window(fixture, InputPromptViewModel::translateKey);
        // Differs from the expected "en", so the check below can only pass if the switch to Auto
        // worked out a new target.
        window.contact->setAutoLanguage(QStringLiteral("fr"));
        // The text is in place before the switch, because switching to Auto is what reads it:
        // German text gives English as its target.
        window.editor->setText(
            QStringLiteral("Guten Morgen, wie geht es dir heute? Ich hoffe, es geht dir gut."));
        window.chip->model()->setStorageLanguageCode(Code::Auto);
        QCOMPARE(window.contact->autoLanguage(), QStringLiteral("en"));
        QCOMPARE(window.chip->languageLabel()->text(), QStringLiteral("Auto(English)"));
        // English text would now give French: no recompute when leaving Auto.
        window.editor->setText(QStringLiteral("Good morning, how are you today? I hope you are doing well."));
        window.chip->model()->setStorageLanguageCode(Code::en);
        // A recompute would have turned this into "fr".
        QCOMPARE(window.contact->autoLanguage(), QStringLiteral("en"));
    }

    // The chip with its open list for a reviewer (set ORBEL_SCREENSHOT_DIR), in both looks.
    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            ChatInputFixture fixture;
            fixture.defaults.localStorage().setValue(InputPromptViewModel::storageKey,
                                                     QStringLiteral("auto"));
            ChipWindow window(fixture, InputPromptViewModel::translateKey);
            window.contact->setAutoLanguage(QStringLiteral("fr"));
            window.openList();
            // The longer label lays the chip out again.
            ContentButton *button = window.chip->languageButton();
            // The label has just grown from "Auto" to "Auto(French)". Without the wait the picture
            // could show the button at its old width.
            QTRY_COMPARE(button->width(), button->sizeHint().width());
            QWidget *panel = window.chip->languagePopover()->panel();
            QTRY_VERIFY(panel->isVisible());
            // The list is a window of its own, so the picture covers the rectangle around both.
            // With the input at (200, 400), 420 by 140, and a list at (210, 150), 200 by 240, it
            // starts at (200, 150) and measures 420 by 390.
            const QRect both = panel->geometry().united(window.window.geometry());
            QImage image(both.size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, and neither window covers the corners between
            // them.
            image.fill(qApp->palette().color(QPalette::Window));
            QPainter painter(&image);
            // Each window is drawn at its distance from the common corner: in the example above
            // the input lands at (0, 250) and the list at (10, 0).
            window.window.render(&painter, window.window.geometry().topLeft() - both.topLeft());
            panel->render(&painter, panel->geometry().topLeft() - both.topLeft());
            // The painter has to let go of the image before it is saved.
            painter.end();
            QVERIFY(image.save(dir.filePath(QStringLiteral("prompt-chip-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_InputPromptView)
#include "tst_InputPromptView.moc"
