/*
 * Builds the feedback window and keeps its widgets in step with a ContactUsModel. Typing goes from
 * the editors into the model, and the model's changed signal runs refresh, which redraws warnings,
 * counter, button and notices from the model's state. Pictures take a second path:
 * FeedbackImagesModel passes its uploaded images to the same model and is cleared once the
 * feedback is sent. A close request comes through CloseButtonProxy to closeRequested, which closes
 * the window or asks first. The window made by show owns model, proxy and view, so they end with
 * it.
 */
#include "Views/Settings/KSContactUsView.h"

#include "App/AppContext.h"
#include "Foundation/DelayScheduler.h"
#include "Models/Settings/ContactUsModel.h"
#include "Models/Settings/FeedbackImagesModel.h"
#include "Views/Common/MessageAlertVeiw.h"
#include "Views/Settings/KSContactUploadImageView.h"
#include "Views/Settings/SettingsEnvironment.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Modifiers/ModalViewContainer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/CenterWindowOnMouseScreen.h"
#include "Widgets/Windows/CloseButtonProxy.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The rules match by object name, so a renamed widget loses its look. The bracketed properties
// error, atLimit and sending are switched by setFlag.
const char *viewStyle = R"(
KSContactUsView { background: @mac-contact-bg; }
#contactTitle { color: @mac-text-header; font-size: 24px; font-weight: 700; }
#contactLabel { color: @mac-text-header; font-size: 16px; }
#contactRequired { color: @mac-require; font-size: 16px; }
#contactWarning { color: @mac-error; font-size: 12px; }
#contactBox { background: @mac-bg-1; border: 1px solid @mac-stroke-2; border-radius: 14px; }
#contactBox[error="true"] { border-color: @mac-input-error; }
#contactBox QLineEdit, #contactBox QPlainTextEdit { background: transparent; border: none; color: @mac-text-header;
    font-size: 14px; }
#contactCounter { color: @mac-text-placeholder; font-size: 12px; }
#contactCounter[atLimit="true"] { color: @mac-input-error; }
#contactSend { color: @mac-text-userchat; background: @mac-send-btn-bg; font-size: 20px; font-weight: 500;
               border: 2px solid transparent; border-radius: 20px; }
#contactSend[sending="true"] { background: @mac-contact-btn-disabled; }
#contactNotice { background: @mac-bg-dark; border-radius: 8px; }
#contactNoticeText { color: @mac-text-header; font-size: 14px; }
)";

// Plain text keeps Qt from reading a message that contains tags as rich text. The name is not
// unique: each notice has its own contactNoticeText, so look it up inside one notice.
QLabel *label(const QString &name, const QString &text)
{
    auto *line = new QLabel(text);
    line->setObjectName(name);
    line->setTextFormat(Qt::PlainText);
    return line;
}

// Changes a property that the style sheet selects on. Qt does not match the rules again when a
// property changes, so the widget is unpolished and polished to take the new look. A property
// never set reads as false, so a first call with false does nothing, and a refresh without a
// change costs no restyling.
void setFlag(QWidget *widget, const char *name, bool value)
{
    if (widget->property(name).toBool() == value)
        return;
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

// The warning stands between the star and the stretch, so showing or hiding it moves neither the
// label nor the star. The row becomes its parent; the caller keeps the pointer to switch it.
QWidget *labelRow(const QString &text, QLabel *warning)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(label(QStringLiteral("contactLabel"), text));
    line->addWidget(label(QStringLiteral("contactRequired"), QStringLiteral("*")));
    line->addWidget(warning);
    line->addStretch();
    return row;
}

// Returns a box without a parent: the constructor gives it one, and refresh decides when and where
// it shows.
QWidget *notice(const QString &image, const QString &text)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("contactNotice"));
    // A plain QWidget paints its style sheet background only with this attribute.
    box->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(6);
    row->addWidget(new NamedImageLabel(image, {20, 20}));
    row->addWidget(label(QStringLiteral("contactNoticeText"), text));
    box->adjustSize();
    return box;
}
} // namespace

// The model is held by reference and read on every refresh, so it must be there as long as the
// form is in use. m_images is declared before m_attachments in the class and is therefore built
// first, which the picture row needs as it takes a reference to it. The final refresh brings the
// form to the model's state without waiting for a signal.
KSContactUsView::KSContactUsView(ContactUsModel &model, CloseButtonProxy &proxy, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_email(new QLineEdit)
    , m_text(new QPlainTextEdit)
    , m_emailBox(new QWidget)
    , m_textBox(new QWidget)
    , m_emailWarning(label(QStringLiteral("contactWarning"), tr("An email address is required.")))
    , m_textWarning(label(QStringLiteral("contactWarning"), tr("Feedback details are required.")))
    , m_counter(label(QStringLiteral("contactCounter"), QString()))
    , m_send(new QPushButton)
    , m_success(notice(QStringLiteral("tips_for_success"), tr("Your feedback has been successfully sent.")))
    , m_failure(notice(QStringLiteral("tips_for_failed"), tr("Failed to send. Please try again.")))
    , m_refusal(notice(QStringLiteral("tips_for_failed"), QString()))
    , m_images(new FeedbackImagesModel(this))
    , m_attachments(new KSContactUploadImageView(*m_images))
{
    m_attachments->setFixedWidth(594);
    connect(m_images, &FeedbackImagesModel::uploadImagesChanged, &m_model,
            &ContactUsModel::setUploadedImages);
    connect(m_attachments, &KSContactUploadImageView::pictureRefused, &m_model, &ContactUsModel::refusePicture);
    connect(&m_model, &ContactUsModel::feedbackSent, m_images, &FeedbackImagesModel::clear);
    setObjectName(QLatin1String(windowIdentifier));
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(contentWidth, contentHeight);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));

    auto *column = new QVBoxLayout(this);
    // The content fills the fixed height; the notices lie over its lower part.
    column->setContentsMargins(40, 20, 40, 9);
    column->setSpacing(0);
    QLabel *title = label(QStringLiteral("contactTitle"), tr("Send feedback"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(26);

    column->addWidget(labelRow(tr("Your email address"), m_emailWarning));
    column->addSpacing(10);
    m_emailBox->setObjectName(QStringLiteral("contactBox"));
    m_emailBox->setAttribute(Qt::WA_StyledBackground);
    // The margins leave 676 - 2 * 40 = 596 points, so the centred box has one point free on each
    // side.
    m_emailBox->setFixedSize(594, 43);
    auto *emailLine = new QHBoxLayout(m_emailBox);
    emailLine->setContentsMargins(12, 0, 12, 0);
    m_email->setPlaceholderText(tr("Please enter a valid email address."));
    m_email->setText(m_model.email());
    emailLine->addWidget(m_email);
    column->addWidget(m_emailBox, 0, Qt::AlignHCenter);
    column->addSpacing(15 + 8);

    column->addWidget(labelRow(tr("Your feedback"), m_textWarning));
    column->addSpacing(12);
    m_textBox->setObjectName(QStringLiteral("contactBox"));
    m_textBox->setAttribute(Qt::WA_StyledBackground);
    m_textBox->setFixedSize(594, 160);
    auto *textColumn = new QVBoxLayout(m_textBox);
    textColumn->setContentsMargins(12, 12, 12, 8);
    textColumn->setSpacing(0);
    m_text->setPlaceholderText(tr("Share your thoughts, questions, or concerns with us :)"));
    // Tab moves on to the next control instead of putting a tab character into the feedback.
    m_text->setTabChangesFocus(true);
    // The document's own margin would add to the 12 points of the box and set the text further in
    // than the counter.
    m_text->document()->setDocumentMargin(0);
    textColumn->addWidget(m_text, 1);
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    textColumn->addWidget(m_counter);
    column->addWidget(m_textBox, 0, Qt::AlignHCenter);
    column->addSpacing(8 - 4);
    column->addWidget(m_attachments, 0, Qt::AlignLeft);
    column->addSpacing(8 + 16);

    m_send->setObjectName(QStringLiteral("contactSend"));
    m_send->setFixedHeight(40);
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setAutoDefault(false);
    auto *sendRow = new QHBoxLayout;
    sendRow->setContentsMargins(48, 0, 48, 0);
    sendRow->addWidget(m_send);
    column->addLayout(sendRow);
    column->addStretch();

    // The notices get the form as parent but no place in the column, so showing one does not shift
    // the content. The explicit hide keeps them from appearing together with the window.
    for (QWidget *box : {m_failure, m_success, m_refusal}) {
        box->setParent(this);
        box->hide();
    }
    // It lies over the pictures' row for a moment: their remove buttons stay usable under it.
    m_refusal->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_closePrompt = new ModalViewContainer(
        this, false, Qt::AlignCenter, AppPalette::color(QStringLiteral("clear")),
        [this] {
            auto dismiss = [this] { m_closePrompt->setIsPresented(false); };
            // Closes the window directly and not through the proxy: the input is still unsent, so
            // closeRequested would put the same question again.
            auto discard = [this, dismiss] {
                dismiss();
                if (QWidget *window = existingWindow())
                    window->close();
            };
            auto *alert = new MessageAlertVeiw(discard, dismiss);
            alert->setFixedSize(alert->sizeHint());
            return alert;
        },
        false);
    m_closePrompt->setObjectName(QStringLiteral("contactClosePrompt"));
    // The block captures this view, so the proxy must not ask for a close after the view is gone.
    proxy.setCloseBlock([this](QWidget *window) { closeRequested(window); });

    // textEdited reports the user's edits and not setText, so filling in the remembered address
    // above does not count as input.
    connect(m_email, &QLineEdit::textEdited, &m_model, &ContactUsModel::setEmail);
    // Unlike textEdited, textChanged also fires when the program sets the text, so a reset from
    // the model comes back through here.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_model.setText(m_text->toPlainText()); });
    // Puts the model's text into the editor when the two differ. The comparison ends the circle of
    // setPlainText, textChanged and setText, and spares the cursor when nothing changed.
    // setPlainText puts the cursor at the start, hence the move to the end, where typing can go
    // on.
    connect(&m_model, &ContactUsModel::textReset, this, [this](const QString &text) {
        if (m_text->toPlainText() == text)
            return;
        m_text->setPlainText(text);
        m_text->moveCursor(QTextCursor::End);
    });
    connect(m_send, &QPushButton::clicked, &m_model, &ContactUsModel::send);
    connect(&m_model, &ContactUsModel::emailFocusRequested, this,
            [this] { m_email->setFocus(Qt::OtherFocusReason); });
    connect(&m_model, &ContactUsModel::textFocusRequested, this,
            [this] { m_text->setFocus(Qt::OtherFocusReason); });
    connect(&m_model, &ContactUsModel::changed, this, &KSContactUsView::refresh);
    m_email->setFocus();
    refresh();
}

// Runs on every change of the model and writes all the state that depends on it. It leaves the
// contents of both editors alone, so typing is not disturbed and nothing flows back into the
// model.
void KSContactUsView::refresh()
{
    // A malformed address is told apart from a missing one.
    m_emailWarning->setText(m_model.email().isEmpty() ? tr("An email address is required.")
                                                      : tr("Invalid email"));
    // emailIsEmpty stands for a malformed address too: with "abc" in the field and the flag set,
    // the text chosen above is "Invalid email".
    m_emailWarning->setVisible(m_model.emailIsEmpty());
    m_textWarning->setVisible(m_model.inputIsEmpty());
    setFlag(m_emailBox, "error", m_model.emailIsEmpty());
    setFlag(m_textBox, "error", m_model.inputIsEmpty());
    m_counter->setText(m_model.counterText());
    setFlag(m_counter, "atLimit", m_model.counterAtLimit());
    // Both editors are locked while sending, so the input cannot change under the request.
    m_email->setReadOnly(m_model.isSending());
    m_text->setReadOnly(m_model.isSending());
    m_send->setText(m_model.isSending() ? tr("Sending") : tr("Send"));
    setFlag(m_send, "sending", m_model.isSending());

    // The notices stand 130 points above the bottom edge, the failure over the success, a refused picture
    // over both.
    m_refusal->findChild<QLabel *>(QStringLiteral("contactNoticeText"))
        ->setText(m_model.pictureRefusal().value_or(QString()));
    // In a form 507 high the lowest notice ends at 377. Each visible one moves the line up by its
    // height and 8 more: above a success notice 38 high, the failure ends at 331. Hidden ones are
    // skipped before that step, so a failure alone ends at 377.
    int bottom = height() - 130;
    for (QWidget *box : {m_success, m_failure, m_refusal}) {
        const bool shown = box == m_success   ? m_model.feedbackSucceeded()
                           : box == m_failure ? m_model.feedbackFailed()
                                              : m_model.pictureRefusal().has_value();
        box->setVisible(shown);
        if (!shown)
            continue;
        // The size must be renewed before the move, since the refusal's text may have changed and
        // both coordinates depend on it.
        box->adjustSize();
        box->move((width() - box->width()) / 2, bottom - box->height());
        box->raise();
        bottom -= box->height() + 8;
    }
}

// The proxy's close block. Without unsent input the window closes at once, and a null window is
// passed over; otherwise it stays open and the prompt's buttons decide.
void KSContactUsView::closeRequested(QWidget *window)
{
    if (!m_model.isModified()) {
        if (window)
            window->close();
        return;
    }
    m_closePrompt->setIsPresented(true);
}

// Counts visible windows only. A closed one is deleted a little later by WA_DeleteOnClose and must
// not be brought forward meanwhile.
QWidget *KSContactUsView::existingWindow()
{
    return TopLevelWindow::named(QLatin1String(windowIdentifier), TopLevelWindow::Shown::visible);
}

// If the form is already open, `funcType` is ignored: that window keeps its model and the origin
// it was first opened with. A new form needs environment.standard to be set, as it is dereferenced
// here, while a missing context just gives an empty device id.
void KSContactUsView::show(const std::optional<QString> &funcType)
{
    if (QWidget *open = existingWindow()) {
        open->raise();
        open->activateWindow();
        return;
    }
    SettingsEnvironment &environment = SettingsEnvironment::shared();
    // CustomizeWindowHint drops the default decorations, so the title and the close button are the
    // ones asked for.
    auto *window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint);
    window->setObjectName(QLatin1String(windowIdentifier));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("Contact Us"));
    AppContext *context = environment.context;
    auto *model = new ContactUsModel(
        *environment.standard, funcType, [context] { return context ? context->deviceId() : QString(); },
        DelayScheduler::mainQueue(), window);
    auto *proxy = new CloseButtonProxy(window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new KSContactUsView(*model, *proxy);
    // The constructor named the view with the window's identifier. The new name leaves that one to
    // the window, which existingWindow looks for.
    view->setObjectName(QStringLiteral("KSContactUsViewContent"));
    layout->addWidget(view);
    window->setFixedSize(contentWidth, contentHeight);
    proxy->setWindow(window);
    proxy->wireCloseButton(window);
    // Esc closes as the close button does (asking first about unsent feedback); while that question shows,
    // Esc takes it away.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    // With the view as context, the connection ends when the view is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(escape, &QShortcut::activated, view, [view, proxy] {
        if (view->closePrompt()->isPresented())
            view->closePrompt()->setIsPresented(false);
        else
            proxy->close();
    });
    // The size is fixed by now, so the window can be placed before it is first shown.
    centerWindowOnMouseScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}
