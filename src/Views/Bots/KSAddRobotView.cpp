/*
 * Shows the bot editor and keeps it in step with its view model. Typed text goes to the model's
 * setters, and the model's changed() leads back to refresh(), which fills the widgets from the
 * model alone. The avatar tile opens the source picker, whose choice goes to the model; the
 * model's signals then bring up the file dialog or the built-in chooser, and their results return
 * to the model as well. Closing takes the same road: buttons and Esc ask the model, and its
 * closeRequested() is passed on as closed().
 */
#include "Views/Bots/KSAddRobotView.h"

#include "Models/Bots/KSAddRobotViewModel.h"
#include "Views/Bots/BotAvatarBlock.h"
#include "Views/Bots/BotAvatarFile.h"
#include "Views/Bots/KSSelectImageView.h"
#include "Views/Bots/KSSystemImageView.h"
#include "Views/Common/FormButtons.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Widgets/Buttons/CloseButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/DialogHook.h"
#include "Widgets/Windows/WindowSheet.h"

#include <QBoxLayout>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

KSAddRobotView::KSAddRobotView(AIDataChatPeople *bot, AIUser *user, Presentation presentation,
                               QWidget *parent)
    : KSAddRobotView(bot, BotEditorEnvironment::app(user), presentation, parent)
{}

KSAddRobotView::KSAddRobotView(AIDataChatPeople *bot, const BotEditorEnvironment &environment,
                               Presentation presentation, QWidget *parent)
    : QWidget(parent)
    , m_presentation(presentation)
    , m_model(new KSAddRobotViewModel(bot, environment, this))
    , m_form(new QWidget(this))
    , m_avatar(new BotAvatarBlock(m_form))
{
    setObjectName(QStringLiteral("addRobotView"));
    setFixedSize(fixedSize);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_form);
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Top row: the close button in a sheet, an empty 35-point row embedded.
    if (presentation == Presentation::sheet) {
        m_close = new CloseButton(QStringLiteral("editorClose"),
                                  new NamedImageLabel(QStringLiteral("x"), QSize(12, 12), m_form),
                                  QSize(27, 27), m_form);
        auto *top = new QHBoxLayout;
        top->setContentsMargins(0, 12, 7, 0);
        top->addStretch();
        top->addWidget(m_close);
        column->addLayout(top);
        connect(m_close, &QAbstractButton::clicked, m_model, &KSAddRobotViewModel::closeEditor);
    } else {
        // m_close stays null in this case, so closeButton() returns null for an embedded editor.
        column->addSpacing(35);
    }

    // Avatar and name.
    auto *head = new QHBoxLayout;
    head->setContentsMargins(33, 0, 33, 0);
    head->setSpacing(27);
    head->addWidget(m_avatar, 0, Qt::AlignVCenter);
    connect(m_avatar, &QAbstractButton::clicked, this, &KSAddRobotView::showImageSource);
    CounterField::Setup name;
    name.title = tr("Name");
    name.placeholder = tr("Enter bot name");
    name.maxCharacters = KSAddRobotViewModel::nameLimit;
    m_name = new CounterField(CounterField::Lines::one, name, m_form);
    head->addWidget(m_name, 1);
    column->addLayout(head);

    // Signature and prompt: the counter in the box's corner.
    auto section = [this, column](int above, const QString &title, bool required, int height,
                                  const QString &placeholder) {
        CounterField::Setup setup;
        setup.title = title;
        setup.required = required;
        setup.placeholder = placeholder;
        setup.maxCharacters = KSAddRobotViewModel::textLimit;
        setup.boxHeight = height;
        setup.textMargins = {13, 11, 11, 11};
        auto *field = new CounterField(CounterField::Lines::many, setup, m_form);
        // The column's spacing is 0, so the gap above is part of the field's own margins: 28
        // points for the signature, 24 for the prompt.
        field->setContentsMargins(33, above, 33, 0);
        column->addWidget(field);
        return field;
    };
    m_signature = section(28, tr("Signature"), false, 110, tr("What does this bot do"));
    m_prompt = section(24, tr("Prompt"), true, 170, tr("Enter prompt here"));

    // Buttons.
    m_buttons = new FormButtons(m_model->isEdit() ? tr("Save") : tr("Create"), m_form);
    m_buttons->row()->setContentsMargins(0, 24, 38, 20);
    column->addWidget(m_buttons);
    column->addStretch();
    connect(m_buttons->cancelButton(), &QPushButton::clicked, m_model, &KSAddRobotViewModel::closeEditor);
    connect(m_buttons->commitButton(), &QPushButton::clicked, m_model, &KSAddRobotViewModel::saveBot);

    // A child of the editor and not of the form: refresh() disables the form while an error shows,
    // and Qt disables children along with their parent, so the card's close button would stop
    // working inside it.
    m_error = new KSLoginErrorView(this);
    m_error->hide();
    connect(m_error, &KSLoginErrorView::closeRequested, m_model, &KSAddRobotViewModel::dismissError);

    connect(m_name, &CounterField::textChanged, m_model, &KSAddRobotViewModel::setName);
    connect(m_signature, &CounterField::textChanged, m_model, &KSAddRobotViewModel::setSignature);
    connect(m_prompt, &CounterField::textChanged, m_model, &KSAddRobotViewModel::setPrompt);
    connect(m_model, &KSAddRobotViewModel::changed, this, &KSAddRobotView::refresh);
    connect(m_model, &KSAddRobotViewModel::closeRequested, this, &KSAddRobotView::closed);
    connect(m_model, &KSAddRobotViewModel::photoRequested, this, &KSAddRobotView::choosePhoto);
    connect(m_model, &KSAddRobotViewModel::systemImageRequested, this, &KSAddRobotView::showSystemImage);
    // Comes last because refresh() touches the fields, the buttons and the error card, which must
    // all exist by then.
    refresh();
}

KSAddRobotView::~KSAddRobotView()
{
    // The sheets over the editor go with it (an embedded editor's sheets belong to the main window).
    const QList<QWidget *> sheets{m_systemView.data(), m_sourceView.data()};
    // The content's window() is the sheet it was put in, so deleting that takes the content along.
    // A picker or chooser already deleted has left its QPointer null and is skipped.
    for (QWidget *content : sheets)
        if (content)
            delete content->window();
}

QPushButton *KSAddRobotView::cancelButton() const
{
    return m_buttons->cancelButton();
}

QPushButton *KSAddRobotView::saveButton() const
{
    return m_buttons->commitButton();
}

void KSAddRobotView::follow(CounterField *field, const QString &text, int left)
{
    // The model cuts at the limits; the fields follow when it did.
    field->setText(text);
    field->setCounter(KSAddRobotViewModel::counterText(left), KSAddRobotViewModel::counterColor(left));
}

// Reads everything anew, so the model need not say what changed. It writes into fields whose
// textChanged feeds the model's setters: somewhere on that round an equal text must raise no
// further change, or the two would call each other without end.
void KSAddRobotView::refresh()
{
    follow(m_name, m_model->name(), m_model->nameLeft());
    follow(m_signature, m_model->signature(), m_model->signatureLeft());
    follow(m_prompt, m_model->prompt(), m_model->promptLeft());
    m_avatar->display(m_model->avatar(), m_model->showsChangeAvatarLabel(), m_model->isUploadImage());
    // While one photo uploads the tile takes no click, so no second choice can be started from it.
    m_avatar->setEnabled(!m_model->isUploadImage());
    m_buttons->cancelButton()->setVisible(m_model->showsCancel());
    m_buttons->setState(m_model->canPress(), m_model->canSave(), m_model->isProcess());

    const bool error = m_model->showProcessError();
    m_form->setEnabled(!error);
    m_error->setMessage(m_model->processError());
    m_error->setVisible(error);
    if (error) {
        m_error->raise();
        // The focus cannot stay in the disabled form. From the card, keys that nobody there
        // handles travel up to keyPressEvent(), where Esc dismisses the error.
        m_error->closeButton()->setFocus(Qt::OtherFocusReason);
    }
}

QDialog *KSAddRobotView::presentSheet(QWidget *content)
{
    // Made for the window around the editor, not for the editor itself, which is why the
    // destructor has to delete sheets that are still up.
    auto *sheet = new WindowSheet(window());
    sheet->setContent(content);
    sheet->show();
    return sheet;
}

void KSAddRobotView::showImageSource()
{
    // One picker at a time, and none behind an error. The QPointer turns null when the picker is
    // deleted, which is what lets the tile open it again.
    if (m_sourceView || m_model->showProcessError())
        return;
    auto *picker = new KSSelectImageView;
    m_sourceView = picker;
    QDialog *sheet = presentSheet(picker);
    connect(picker, &KSSelectImageView::closeRequested, sheet, &QDialog::close);
    connect(picker, &KSSelectImageView::choiceReported, this, [this, sheet](int choice) {
        // The picker goes down before its follow-up comes up.
        sheet->close();
        m_model->chooseImageSource(choice);
    });
}

void KSAddRobotView::showSystemImage()
{
    if (m_systemView)
        return;
    auto *chooser = new KSSystemImageView(m_model->selectName(), 72);
    m_systemView = chooser;
    QDialog *sheet = presentSheet(chooser);
    // Each pick reaches the model at once, so closing the chooser only takes the sheet down; there
    // is no separate step that confirms or undoes the choice.
    connect(chooser, &KSSystemImageView::selectNameChanged, m_model, &KSAddRobotViewModel::setSelectName);
    connect(chooser, &KSSystemImageView::closeRequested, sheet, &QDialog::close);
}

void KSAddRobotView::choosePhoto()
{
    DialogHook::OpenFile request;
    request.window = window();
    request.mimeTypes = {QStringLiteral("image/png"), QStringLiteral("image/jpeg")};
    // The answer may come after the editor has been deleted. The QPointer is null then and the
    // answer is dropped, where a captured `this` would dangle. An empty path, meaning no file to
    // read, ends the same way.
    QPointer<KSAddRobotView> self(this);
    DialogHook::openFile(request, [self](const std::optional<QString> &path) {
        if (!self || !path)
            return;
        // A file that is too large, unreadable or no image is left without a message.
        if (const std::optional<QByteArray> png = BotAvatarFile::png(*path))
            self->m_model->uploadAvatar(*png);
    });
}

void KSAddRobotView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool embedded = m_presentation == Presentation::embedded;
    const qreal radius = embedded ? 20 : 0;
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(sheet, AppPalette::color(QStringLiteral("mac-bg-light")));
    if (embedded) {
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-stroke-light")), 1));
        painter.setBrush(Qt::NoBrush);
        // A 1-point pen is centred on its path, so the outline is pulled in by half a point:
        // across the 566-point width it runs from 0.5 to 565.5, and its outer edge is not cut off
        // by the widget's.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
}

void KSAddRobotView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The card is in no layout and has to be centred by hand: one 300 points wide in the 566-point
    // editor lands at x = (566 - 300) / 2 = 133.
    m_error->move((width() - m_error->width()) / 2, (height() - m_error->height()) / 2);
}

void KSAddRobotView::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the topmost: the error card first, then a sheet's editor.
    if (event->key() == Qt::Key_Escape) {
        if (m_model->showProcessError())
            m_model->dismissError();
        else if (m_presentation == Presentation::sheet)
            m_model->closeEditor();
        // Esc is used up here even when an embedded editor has no error to dismiss. In a sheet,
        // passing it on would let the QDialog around the editor reject itself without the model
        // being asked.
        return;
    }
    QWidget::keyPressEvent(event);
}
