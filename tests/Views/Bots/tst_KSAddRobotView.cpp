/*
 * Checks the editor's form, the picture picker and the built-in avatar chooser as widgets, without
 * a service. Tests type into the child widgets or click them, then read the result from the model,
 * the signals, the palette or the grabbed pixels. Most views are never shown, so visibility is
 * asked relative to the parent. Where an error is needed, an upload of no bytes brings it about at
 * once. The colours belong to the whole application, so each test starts by setting the light look
 * again.
 */
#include "ChatStoreFixture.h"
#include "Models/Bots/KSAddRobotViewModel.h"
#include "ScreenshotLooks.h"
#include "Views/Bots/BotAvatarBlock.h"
#include "Views/Bots/KSAddRobotView.h"
#include "Views/Bots/KSSelectImageView.h"
#include "Views/Bots/KSSystemImageView.h"
#include "Views/Bots/SystemAvatarCell.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"
#include "Widgets/TextInput/AICustomTextField.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using Tab = TabIndex;
using Command = ListViewSelectDispatch::DispatchCommand;

// The bot editor's form offscreen: limits and counters, when Create/Save is allowed, Cancel by the bots
// tab's command, the sheet and embedded looks, the error card; the avatar picker and the built-in avatar
// chooser.
class tst_KSAddRobotView : public QObject
{
    Q_OBJECT

    static BotEditorEnvironment environment(ChatStoreFixture &store)
    {
        return {store.user, &store.controller, &store.selection, &store.defaults};
    }

    // The name, signature, prompt and avatar set here are repeated as literals in the edit rows of
    // canSave_data. Changing one of them here makes "edit, as shown" count as a change.
    static AIDataChatPeople *storedBot(ChatStoreFixture &store)
    {
        AIDataChatPeople *bot = store.bot(QStringLiteral("Known"));
        bot->setPrompt(QStringLiteral("p"));
        bot->setSignature(QStringLiteral("s"));
        bot->setAvatar(AvatarObj::name(QStringLiteral("custom3")));
        // Leaves the context without pending changes, which closeReturnsToTheBotsPage relies on.
        store.save();
        return bot;
    }

    // Reads the colour the label is set to draw with, not its pixels, so smoothed edges of the
    // letters play no part. The alpha is included, so two colours that differ only in opacity are
    // not equal.
    static QString colourOf(QLabel *label)
    {
        return label->palette().color(QPalette::WindowText).name(QColor::HexArgb);
    }

private Q_SLOTS:
    // standInAvatarLabelReadsInBothLooks ends with the dark look applied, and later tests compare
    // colours.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    // Pasting over a limit keeps the first characters; at the limit the counter reads 0 in the error colour.
    // An emoji and a letter with a combining accent count one each.
    void limitsAndCounters()
    {
        ChatStoreFixture store;
        KSAddRobotView view(nullptr, environment(store), KSAddRobotView::Presentation::sheet);
        view.nameField()->setText(QString(250, QLatin1Char('n')));
        // The cut must reach both sides: the model, which is what gets saved, and the field, which
        // would otherwise show 50 letters that are not kept.
        QCOMPARE(view.model()->name(), QString(200, QLatin1Char('n')));
        QCOMPARE(view.nameField()->text(), QString(200, QLatin1Char('n')));
        QCOMPARE(view.nameCounter()->text(), QStringLiteral("0 characters left"));
        QCOMPARE(colourOf(view.nameCounter()),
                 AppPalette::color(QStringLiteral("mac-input-error")).name(QColor::HexArgb));

        view.promptEditor()->setText(QString(1500, QLatin1Char('p')));
        QCOMPARE(view.model()->prompt(), QString(1200, QLatin1Char('p')));
        QCOMPARE(view.promptCounter()->text(), QStringLiteral("0 characters left"));
        // One over the limit, the smallest excess that has to be cut.
        view.signatureEditor()->setText(QString(1201, QLatin1Char('s')));
        QCOMPARE(view.model()->signature().size(), 1200);

        // Two emoji held together by a zero-width joiner: 2 + 1 + 2 = 5 UTF-16 units, but one
        // character to the reader.
        const QString emoji = QStringLiteral("\U0001F469\u200D\U0001F4BB"); // one person at a computer
        // A plain e followed by a combining accent: two units, one character.
        const QString accent = QStringLiteral("e\u0301");
        view.nameField()->setText(emoji + accent);
        // 200 − 2 = 198. Counting QString units would give 200 − 7 = 193.
        QCOMPARE(view.nameCounter()->text(), QStringLiteral("198 characters left"));
        // The colour has to go back too once there is room again; the same label was in the error
        // colour above.
        QCOMPARE(colourOf(view.nameCounter()),
                 AppPalette::color(QStringLiteral("mac-text-placeholder")).name(QColor::HexArgb));
        view.signatureEditor()->setText(emoji);
        // 1200 − 1 = 1199, so the larger editors count in the same way as the name field.
        QCOMPARE(view.signatureCounter()->text(), QStringLiteral("1199 characters left"));
    }

    // A new bot needs a name and a prompt, while the signature may be empty. An edit also needs
    // something that differs from the record. An empty systemAvatar means the avatar is not
    // touched.
    void canSave_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("systemAvatar");
        QTest::addColumn<bool>("allowed");
        // clang-format off
        QTest::newRow("new, no signature") << false << "N" << "" << "P" << "" << true;
        QTest::newRow("new, no name") << false << "" << "S" << "P" << "" << false;
        QTest::newRow("new, no prompt") << false << "N" << "S" << "" << "" << false;
        QTest::newRow("edit, as shown") << true << "Known" << "s" << "p" << "" << false;
        QTest::newRow("edit, name changed") << true << "Known2" << "s" << "p" << "" << true;
        // Emptying the signature is a valid edit, whereas an emptied name blocks Save although it
        // is a change too.
        QTest::newRow("edit, signature changed") << true << "Known" << "" << "p" << "" << true;
        QTest::newRow("edit, changed back") << true << "Known" << "s" << "p" << "" << false;
        QTest::newRow("edit, name emptied") << true << "" << "s" << "p" << "" << false;
        // Picking an avatar counts as a change even if it is the one already stored; it is not
        // compared by name as the texts are.
        QTest::newRow("edit, same built-in again") << true << "Known" << "s" << "p" << "custom3" << true;
        // clang-format on
    }

    void canSave()
    {
        QFETCH(bool, edit);
        QFETCH(QString, name);
        QFETCH(QString, signature);
        QFETCH(QString, prompt);
        QFETCH(QString, systemAvatar);
        QFETCH(bool, allowed);
        ChatStoreFixture store;
        // A null record opens the form for a new bot, which also decides the button's text below.
        KSAddRobotView view(edit ? storedBot(store) : nullptr, environment(store),
                            KSAddRobotView::Presentation::sheet);
        // Typed through a different text first, so "changed back" is a change typed back.
        view.nameField()->setText(name + QStringLiteral("x"));
        view.nameField()->setText(name);
        view.signatureEditor()->setText(signature);
        view.promptEditor()->setText(prompt);
        // The call is left out for an empty name, since picking any avatar can by itself allow
        // Save.
        if (!systemAvatar.isEmpty())
            view.model()->setSelectName(systemAvatar);
        QCOMPARE(view.model()->canSave(), allowed);
        // The button is checked besides the model, because it has to be updated after each change
        // and could lag behind.
        QCOMPARE(view.saveButton()->isEnabled(), allowed);
        QCOMPARE(view.saveButton()->text(), edit ? QStringLiteral("Save") : QStringLiteral("Create"));
    }

    // Cancel is left out only while the bots tab's command is create, wherever the editor is shown.
    void cancelFollowsTheBotsTab_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("shown");
        // −1 is meant to match none of the branches in the test, so the selection stays as the
        // fixture made it.
        QTest::newRow("no command") << -1 << true;
        QTest::newRow("create") << int(Command::Case::create) << false;
        QTest::newRow("discover") << int(Command::Case::discover) << true;
        QTest::newRow("none") << int(Command::Case::none) << true;
    }

    void cancelFollowsTheBotsTab()
    {
        QFETCH(int, command);
        QFETCH(bool, shown);
        ChatStoreFixture store;
        if (command == int(Command::Case::create))
            store.selection.setCommand(Tab::contact, Command::create());
        else if (command == int(Command::Case::discover))
            store.selection.setCommand(Tab::contact, Command::discover());
        else if (command == int(Command::Case::none))
            store.selection.setCommand(Tab::contact, Command::none());
        // Built after the command is set, so the first two checks cover the state the view starts
        // in.
        KSAddRobotView view(nullptr, environment(store), KSAddRobotView::Presentation::sheet);
        QCOMPARE(view.model()->showsCancel(), shown);
        // The view is never shown, so isVisible() would be false in any case. isVisibleTo() asks
        // whether the button would appear if the view did.
        QCOMPARE(view.cancelButton()->isVisibleTo(&view), shown);
        // Changes the command while the view exists: the button has to follow the selection and
        // not only look at it once when built.
        store.selection.setCommand(Tab::contact, Command::create());
        QVERIFY(!view.cancelButton()->isVisibleTo(&view));
    }

    // A sheet has the close button and square corners; embedded: none, a 1-point border, corners of 20.
    void sheetAndEmbeddedLooks()
    {
        ChatStoreFixture store;
        KSAddRobotView sheet(nullptr, environment(store), KSAddRobotView::Presentation::sheet);
        KSAddRobotView embedded(nullptr, environment(store), KSAddRobotView::Presentation::embedded);
        QCOMPARE(sheet.size(), QSize(566, 620));
        QVERIFY(sheet.closeButton());
        QVERIFY(!embedded.closeButton());
        // Grabbing draws the widget without showing it, and a widget not yet shown is laid out for
        // it first.
        const QImage square = sheet.grab().toImage();
        const QImage round = embedded.grab().toImage();
        const QColor background = AppPalette::color(QStringLiteral("mac-bg-light"));
        QCOMPARE(square.pixelColor(0, 0), background);
        // 283 is half of the width of 566, so this point on the top edge is far from both corners.
        // A sheet has plain background here, while the embedded form has its border.
        QCOMPARE(square.pixelColor(283, 0), background);
        QCOMPARE(round.pixelColor(283, 0), AppPalette::color(QStringLiteral("mac-stroke-light")));
        QVERIFY(round.pixelColor(1, 1) != background); // outside the rounded corner
        // The name field starts lower in a sheet (the close row) than embedded (35 points).
        QVERIFY(sheet.nameField()->mapTo(&sheet, QPoint()).y() >
                embedded.nameField()->mapTo(&embedded, QPoint()).y());
    }

    // The stand-in avatar's "Change Avatar" reads in both looks: the picture is light in both.
    void standInAvatarLabelReadsInBothLooks()
    {
        ChatStoreFixture store;
        for (const AppPalette::Look look : {AppPalette::Look::Light, AppPalette::Look::Dark}) {
            // Applied before the view is built, so the form starts in the look being tested.
            AppPalette::apply(*qApp, look);
            KSAddRobotView view(nullptr, environment(store), KSAddRobotView::Presentation::sheet);
            QWidget *block = view.avatarBlock();
            auto *label = block->findChild<QLabel *>();
            // Without this check a hidden label could still pass on its palette colour alone.
            QVERIFY(label && label->isVisibleTo(block));
            const QImage shot = block->grab().toImage();
            // A point at half the width and 12 points down, taken as the picture's colour. The
            // position is in points but the image is in pixels, so it is multiplied by the device
            // pixel ratio.
            const QColor picture = shot.pixelColor(QPoint(block->width() / 2, 12) * shot.devicePixelRatio());
            const QColor text = label->palette().color(QPalette::WindowText);
            // Lightness runs from 0 to 255. A picture at 230 with text at 40 differs by 190 and
            // passes; text at 130 would differ by only 100 and fail. The message names both
            // colours.
            QVERIFY2(qAbs(picture.lightness() - text.lightness()) > 120,
                     qPrintable(picture.name() + QLatin1Char(' ') + text.name()));
        }
    }

    // Close and Cancel run nothing on the record; an edit opened from the bots tab goes back to its page.
    void closeReturnsToTheBotsPage()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = storedBot(store);
        // Sets the command that an edit from the bots tab would have left; Cancel has to replace
        // it with a select of the same bot.
        store.selection.setCommand(Tab::contact, Command::edit(bot));
        KSAddRobotView view(bot, environment(store), KSAddRobotView::Presentation::sheet);
        QSignalSpy closed(&view, &KSAddRobotView::closed);
        // Makes the form differ from the record, so the checks below show that the typed text is
        // dropped.
        view.nameField()->setText(QStringLiteral("Typed"));
        view.cancelButton()->click();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(store.selection.commandForTab(Tab::contact), Command::select(bot));
        QCOMPARE(bot->name(), QStringLiteral("Known"));
        QVERIFY(!store.view()->hasChanges());
        // The view only reports that it wants to close and stays alive, so the second button can
        // be tried on the same one.
        view.closeButton()->click();
        QCOMPARE(closed.size(), 2);
    }

    // While the error card shows, nothing of the form takes input; its close gives the form back.
    void errorCardDisablesTheForm()
    {
        ChatStoreFixture store;
        KSAddRobotView view(nullptr, environment(store), KSAddRobotView::Presentation::sheet);
        // Name and prompt are filled so that the button would be enabled without the card.
        // Otherwise its disabled state would prove nothing.
        view.nameField()->setText(QStringLiteral("N"));
        view.promptEditor()->setText(QStringLiteral("P"));
        // An upload that cannot be sent (nothing to send) fails at once with the upload's text.
        view.model()->uploadAvatar(QByteArray());
        // Checked without a wait, because an upload of no bytes fails inside the call.
        QVERIFY(view.model()->showProcessError());
        QVERIFY(view.errorView()->isVisibleTo(&view));
        QCOMPARE(view.errorView()->message(), QStringLiteral("Image upload failed,\nplease try again"));
        QVERIFY(!view.form()->isEnabled());
        // The casts give the list one element type. A widget counts as disabled when an ancestor
        // is, so disabling the form is enough for those inside it.
        for (QWidget *input :
             {static_cast<QWidget *>(view.nameField()), static_cast<QWidget *>(view.promptEditor()),
              static_cast<QWidget *>(view.signatureEditor()), static_cast<QWidget *>(view.saveButton()),
              static_cast<QWidget *>(view.cancelButton()), static_cast<QWidget *>(view.avatarBlock())})
            QVERIFY(!input->isEnabled());
        // click() does nothing on a disabled button, so the card must not be disabled together
        // with the form.
        view.errorView()->closeButton()->click();
        QVERIFY(view.form()->isEnabled());
        // The typed texts were kept, so the form can be saved again without further input.
        QVERIFY(view.saveButton()->isEnabled());
    }

    // The picker's close reports nothing; a tile reports its number and the picker stays.
    void pickerReportsTiles()
    {
        KSSelectImageView picker;
        QSignalSpy choices(&picker, &KSSelectImageView::choiceReported);
        QSignalSpy closing(&picker, &KSSelectImageView::closeRequested);
        QCOMPARE(picker.size(), QSize(360, 260));
        picker.tile(0)->click();
        picker.tile(1)->click();
        QCOMPARE(choices.size(), 2);
        // The outer index is the emission and the inner one its argument. These numbers are what
        // chooseImageSource takes, 0 leading to a file and 1 to the built-in avatars.
        QCOMPARE(choices.at(0).at(0).toInt(), 0);
        QCOMPARE(choices.at(1).at(0).toInt(), 1);
        QCOMPARE(closing.size(), 0);
        // The whole 27-point frame takes the click, not only the drawn cross.
        QTest::mouseClick(picker.closeButton(), Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(closing.size(), 1);
        // Still 2: closing must not be reported as a choice.
        QCOMPARE(choices.size(), 2);
    }

    // The editor's avatar opens the picker as a sheet; "System avatar" closes it and opens the chooser,
    // whose pick becomes the avatar.
    void systemAvatarRoad()
    {
        ChatStoreFixture store;
        // The sheets need a window to be modal to, so this editor gets a parent and is shown,
        // unlike those in the other tests.
        QWidget window;
        auto *view =
            new KSAddRobotView(nullptr, environment(store), KSAddRobotView::Presentation::sheet, &window);
        window.show();
        QVERIFY(view->model()->showsChangeAvatarLabel());
        view->avatarBlock()->click();
        QVERIFY(view->imageSourceView());
        // Asked of window(), since the modality belongs to the sheet around the picker. Only the
        // editor's own window is blocked, not the whole application.
        QVERIFY(view->imageSourceView()->window()->windowModality() == Qt::WindowModal);
        view->imageSourceView()->tile(1)->click();
        // The picker goes away through the event loop, so its end is waited for, while the chooser
        // must already be there on the next line.
        QTRY_VERIFY(!view->imageSourceView());
        QVERIFY(view->systemImageView());
        QCOMPARE(view->systemImageView()->selectName(), QStringLiteral("Cover-letter-avatar"));
        // Cells count from 0 and names from 1, so cell 4 is custom5.
        view->systemImageView()->cells().at(4)->click();
        QTRY_VERIFY(!view->systemImageView());
        QCOMPARE(view->model()->avatar().payload(), QStringLiteral("custom5"));
        QVERIFY(view->model()->editAvatar());
        QVERIFY(!view->model()->showsChangeAvatarLabel());
        QCOMPARE(view->model()->selectName(), QStringLiteral("custom5"));

        // An editor that goes away takes its open sheet with it.
        view->avatarBlock()->click();
        // A QPointer turns null when its object is destroyed, so it can be asked about the sheet
        // after the editor is gone.
        QPointer<QWidget> picker = view->imageSourceView()->window();
        delete view;
        // No events run between the delete and this check, so the sheet has to be destroyed with
        // the editor and not at some later time.
        QVERIFY(!picker);
    }

    // Thirty cells, six to a row; only a built-in name is marked; a click writes and closes, also on the
    // chosen cell; the close keeps the name.
    void chooser()
    {
        KSSystemImageView none(QStringLiteral("Cover-letter-avatar"));
        QCOMPARE(none.size(), QSize(592, 546));
        QCOMPARE(none.cells().size(), 30);
        QCOMPARE(KSSystemImageView::columnsFor(72), 6);
        auto *grid = qobject_cast<QGridLayout *>(none.scrollArea()->widget()->layout());
        // 30 cells at 6 to a row fill exactly 5 rows.
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->columnCount(), 6);
        for (QAbstractButton *cell : none.cells())
            QVERIFY(!static_cast<SystemAvatarCell *>(cell)->isChosen());

        KSSystemImageView chooser(QStringLiteral("custom7"));
        // Index 6 is custom7, again one less than the number in the name.
        QCOMPARE(static_cast<SystemAvatarCell *>(chooser.cells().at(6))->isChosen(), true);
        QSignalSpy written(&chooser, &KSSystemImageView::selectNameChanged);
        QSignalSpy closing(&chooser, &KSSystemImageView::closeRequested);
        chooser.closeButton()->click();
        QCOMPARE(written.size(), 0);
        QCOMPARE(chooser.selectName(), QStringLiteral("custom7"));
        // Choosing the marked cell again still has to be written, as the editor counts even the
        // same avatar as a change.
        chooser.cells().at(6)->click();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.at(0).at(0).toString(), QStringLiteral("custom7"));
        chooser.cells().at(29)->click();
        QCOMPARE(written.at(1).at(0).toString(), QStringLiteral("custom30"));
        // One close from the button and one from each of the two cell clicks. The chooser leaves
        // closing to its owner, so it can be clicked again here.
        QCOMPARE(closing.size(), 3);
        // The mark moves with the choice: the new cell gets it and the old one loses it.
        QVERIFY(static_cast<SystemAvatarCell *>(chooser.cells().at(29))->isChosen());
        QVERIFY(!static_cast<SystemAvatarCell *>(chooser.cells().at(6))->isChosen());
    }

    // Saves pictures for a person to look at and checks only that each file could be written. The
    // look is part of the file name, so the pictures of one look do not replace those of another.
    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            // Made anew for each look, so the bot stored further down does not carry over into the
            // next round.
            ChatStoreFixture store;
            KSAddRobotView sheet(nullptr, environment(store), KSAddRobotView::Presentation::sheet);
            sheet.nameField()->setText(QStringLiteral("Travel planner"));
            sheet.promptEditor()->setText(
                QStringLiteral("Plan trips day by day with trains and short walks."));
            QVERIFY(sheet.grab().save(dir.filePath(QStringLiteral("bot-editor-sheet-%1.png").arg(look))));

            AIDataChatPeople *bot = storedBot(store);
            KSAddRobotView embedded(bot, environment(store), KSAddRobotView::Presentation::embedded);
            QVERIFY(
                embedded.grab().save(dir.filePath(QStringLiteral("bot-editor-embedded-%1.png").arg(look))));

            KSAddRobotView failed(nullptr, environment(store), KSAddRobotView::Presentation::sheet);
            // Brings up the error card at once, so the picture can be taken without waiting.
            failed.model()->uploadAvatar(QByteArray());
            QVERIFY(failed.grab().save(dir.filePath(QStringLiteral("bot-editor-error-%1.png").arg(look))));

            KSSelectImageView picker;
            QVERIFY(picker.grab().save(dir.filePath(QStringLiteral("bot-avatar-picker-%1.png").arg(look))));
            KSSystemImageView chooser(QStringLiteral("custom2"));
            QVERIFY(
                chooser.grab().save(dir.filePath(QStringLiteral("system-avatar-chooser-%1.png").arg(look))));
        });
    }
};

// Creates the application object that widgets need before the first test runs.
QTEST_MAIN(tst_KSAddRobotView)
#include "tst_KSAddRobotView.moc"
