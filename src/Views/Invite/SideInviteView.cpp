/*
 * Lays out the invite panel and keeps it in step with an InvitePanelModel. Clicks on "Copy Link"
 * and "Sign in" go straight to the model, and its changed signal leads back to refresh(), which
 * rewrites the parts that vary from the model's state. Showing the panel calls prepare() on the
 * model. The static functions at the end keep to one panel window, found by its identifier, and
 * tie the model's life to that window. The panel and the records window can replace each other in
 * turn through callbacks.
 */
#include "Views/Invite/SideInviteView.h"

#include "Foundation/DelayScheduler.h"
#include "Models/Invite/InvitePanelModel.h"
#include "Views/Invite/InviteWindow.h"
#include "Views/Invite/KSInviteListView.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The button's "done" rule matches a dynamic property that refresh() sets, and the
// "SideInviteView" rule paints only because the constructor turns on WA_StyledBackground.
const char *viewStyle = R"(
SideInviteView { background: @mac-invite-bg; }
#title { color: @mac-black-white; font-size: 30px; font-weight: 900; }
#steps { background: @mac-invite-frame-bg; border-radius: 20px; }
#step { color: @mac-invite-text; }
#error { color: @mac-input-error; font-size: 14px; }
#copy, #signIn { color: white; font-size: 18px; font-weight: 700; border-radius: 23px; border: 2px solid transparent;
                 background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 @mac-guide-btn-gral, stop:1 @mac-guide-btn-grar); }
#copy[done="true"] { background: @mac-invite-copyed-bg; }
#records { color: @mac-invite-records; font-size: 12px; background: transparent; border: 1px solid transparent;
           border-radius: 4px; padding: 0 6px; }
)";

// The steps' texts wrap within the card: the panel's 390 points less the gift's column and the icon.
constexpr int stepTextWidth = 202;

// Makes one line of the steps card. An empty text gives a row with just the icon, held at the left
// by a stretch, which serves for the arrows between steps.
QWidget *step(const QString &icon, const QString &text)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (!icon.isEmpty())
        layout->addWidget(new NamedImageLabel(icon));
    if (!text.isEmpty()) {
        auto *label = new QLabel(text);
        label->setObjectName(QStringLiteral("step"));
        label->setWordWrap(true);
        QFont font = label->font();
        font.setPixelSize(16); // set here, not by the style sheet: the height below is measured with it
        label->setFont(font);
        label->setFixedWidth(stepTextWidth);
        // A wrapping label does not reliably claim its full height in nested layouts, so the
        // height for 202 points is worked out here and held as the minimum, for the row too. The
        // font and width must be set before this.
        label->setMinimumHeight(label->heightForWidth(stepTextWidth));
        row->setMinimumHeight(label->minimumHeight());
        layout->addWidget(label, 1);
    } else {
        layout->addStretch();
    }
    return row;
}

// The reward sentence with its two counts in the premium colour.
QString rewardHtml(const InvitePanelModel::RewardMessage &message)
{
    // Escaping comes first, so the text cannot bring markup of its own. The counts are escaped as
    // well before the search, or one with a special character would not be found in the escaped
    // sentence.
    QString html = message.text.toHtmlEscaped();
    const QString premium = AppPalette::color(QStringLiteral("mac-premium")).name();
    for (const QString &count : {message.gpt4, message.gpt35}) {
        const QString escaped = count.toHtmlEscaped();
        const qsizetype at = html.indexOf(escaped);
        // A count that the sentence does not contain is passed over, and the sentence stays
        // without that colour.
        if (at >= 0)
            html.replace(at, escaped.size(),
                         QStringLiteral("<span style=\"color:%1\">%2</span>").arg(premium, escaped));
    }
    // The colours are written into the HTML as fixed values, so the result holds for the current
    // look until it is built again.
    const QString text = AppPalette::color(QStringLiteral("mac-invite-text")).name();
    return QStringLiteral("<p style=\"line-height:140%; color:%1\" align=\"center\">%2</p>").arg(text, html);
}
} // namespace

// The view keeps a reference to the model, which has to outlive it. The labels and buttons are
// made without a parent and get one when the layouts take them in.
SideInviteView::SideInviteView(InvitePanelModel &model, std::function<void()> showRecords, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_message(new QLabel)
    , m_stepsGap(new QWidget)
    , m_error(new QLabel(tr("Error, please try again")))
    , m_copy(new QPushButton)
    , m_spinner(new LoadingView(QStringLiteral("loading"), QSize(30, 30)))
    , m_signIn(new QPushButton(tr("Sign in")))
    , m_records(new QPushButton(tr("Invitation Records")))
    , m_copyControls(new QWidget)
{
    setObjectName(QString::fromLatin1(identifier));
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(fixedWidth);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 25, 0, 0);
    outer->setSpacing(0);
    // The title may use the whole width: at 30 points it is wider than the margins leave.
    auto *title = new QLabel(tr("Invite friends, get rewards"));
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    outer->addWidget(title);
    outer->addSpacing(20);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(56, 0, 56, 0);
    column->setSpacing(0);
    outer->addLayout(column);

    QFont messageFont = m_message->font();
    messageFont.setPixelSize(16);
    m_message->setFont(messageFont);
    m_message->setWordWrap(true);
    // The text is set as HTML, so the format is fixed rather than left to detection.
    m_message->setTextFormat(Qt::RichText);
    column->addWidget(m_message);
    column->addSpacing(24);

    auto *steps = new QWidget;
    steps->setObjectName(QStringLiteral("steps"));
    steps->setAttribute(Qt::WA_StyledBackground);
    auto *stepsRow = new QHBoxLayout(steps);
    stepsRow->setContentsMargins(24, 16, 16, 16);
    stepsRow->setSpacing(24);
    stepsRow->addWidget(new NamedImageLabel(QStringLiteral("mac-invite-gift")), 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(step(QStringLiteral("mac-invite-link"), tr("Share your link with your friends.")));
    lines->addWidget(step(QStringLiteral("mac-invite-next"), QString()));
    lines->addWidget(
        step(QStringLiteral("mac-invite-click"), tr("Your friends click your link to register.")));
    lines->addWidget(step(QStringLiteral("mac-invite-next"), QString()));
    lines->addWidget(step(QStringLiteral("mac-invite-friend"),
                          tr("Your friends download the Orbel app or extension and sign in.")));
    stepsRow->addLayout(lines, 1);
    column->addWidget(steps);
    // This spacer's height is set in refresh(): 32 points normally, 9 when the error line, 14
    // points high, has to fit below it.
    column->addWidget(m_stepsGap);

    // "Sign in", or the copy controls.
    m_signIn->setObjectName(QStringLiteral("signIn"));
    m_signIn->setFixedSize(253, 46);
    m_signIn->setCursor(Qt::PointingHandCursor);
    // The sign-in box and the copy controls follow each other in the same column, and refresh()
    // shows one of them. A hidden widget takes no room in a layout, so the other moves up into its
    // place.
    m_signInBox = new QWidget;
    auto *signInBox = new QVBoxLayout(m_signInBox);
    signInBox->setContentsMargins(0, 0, 0, 66);
    signInBox->addWidget(m_signIn, 0, Qt::AlignHCenter);
    column->addWidget(m_signInBox);

    auto *controls = new QVBoxLayout(m_copyControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(0);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setFixedHeight(14);
    controls->addWidget(m_error);
    controls->addSpacing(9);
    m_copy->setObjectName(QStringLiteral("copy"));
    m_copy->setFixedSize(280, 46);
    m_copy->setCursor(Qt::PointingHandCursor);
    m_copy->setIconSize(QSize(20, 20));
    controls->addWidget(m_copy, 0, Qt::AlignHCenter);
    // A layout on the button itself centres the spinner over its face. The button's text is
    // emptied while the spinner runs, so the two do not overlap.
    auto *spinnerRow = new QHBoxLayout(m_copy);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    controls->addSpacing(16);
    m_records->setObjectName(QStringLiteral("records"));
    m_records->setCursor(Qt::PointingHandCursor);
    controls->addWidget(m_records, 0, Qt::AlignHCenter);
    controls->addSpacing(32);
    column->addWidget(m_copyControls);

    connect(m_copy, &QPushButton::clicked, &m_model, &InvitePanelModel::createLink);
    connect(m_signIn, &QPushButton::clicked, &m_model, &InvitePanelModel::signIn);
    // The callback is called without a test for empty, so the caller has to pass a real function.
    connect(m_records, &QPushButton::clicked, this,
            [showRecords = std::move(showRecords)] { showRecords(); });
    connect(&m_model, &InvitePanelModel::changed, this, &SideInviteView::refresh);
    // Fills in the message and picks the visible controls once, without waiting for the model's
    // first signal.
    refresh();
}

void SideInviteView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on every show event rather than in the constructor, so a panel that is shown again
    // prepares the model again.
    m_model.prepare();
}

void SideInviteView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The reward sentence carries its colours: written again for the other look.
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

// Reads the whole state from the model each time instead of tracking what changed, so it may be
// called at any moment and repeated freely.
void SideInviteView::refresh()
{
    m_message->setText(rewardHtml(m_model.rewardMessage()));
    const bool signIn = m_model.needSignin();
    m_signInBox->setVisible(signIn);
    m_copyControls->setVisible(!signIn);
    m_error->setVisible(m_model.getLinkError());
    m_stepsGap->setFixedHeight(m_model.getLinkError() ? 9 : 32);
    const bool loading = m_model.loading();
    const bool copied = m_model.copied();
    // Loading wins over copied. While loading the button has no text and no icon, then "Copied"
    // with its icon, and otherwise "Copy Link" alone.
    m_copy->setText(loading ? QString() : copied ? tr("Copied") : tr("Copy Link"));
    m_copy->setIcon(copied && !loading ? NamedImage::icon(QStringLiteral("mac-invite-copyed")) : QIcon());
    // Loading and copied both count as done, so the gradient gives way to the plain background in
    // either case.
    m_copy->setProperty("done", loading || copied);
    // A style sheet does not look at a changed property by itself; taking the style off and
    // putting it on again makes the "done" rule apply.
    m_copy->style()->unpolish(m_copy);
    m_copy->style()->polish(m_copy);
    m_spinner->setVisible(loading);
    // The visible blocks and the gap may have changed, so the height is fitted again; the width
    // stays at 502.
    adjustSize();
}

QWidget *SideInviteView::existingWindow()
{
    return InviteWindow::find(QString::fromLatin1(identifier));
}

void SideInviteView::showInviteWindow(AppContext &context, PersistenceController *store)
{
    // An open panel is reused with its model and state, and the arguments of this call are then
    // not used.
    if (QWidget *open = existingWindow()) {
        InviteWindow::bringForward(open);
        return;
    }
    // The model has no owner until setParent() below hands it to the window, which then deletes
    // it. The clipboard is passed in as a function, so the model needs no access to the
    // application object.
    auto *model = new InvitePanelModel(context, store, DelayScheduler::mainQueue(),
                                       [](const QString &text) { QApplication::clipboard()->setText(text); });
    // The context is captured by reference and the store as a plain pointer, and both are handed
    // on to the records window's back callback. They must outlive both windows.
    auto *view = new SideInviteView(*model, [&context, store] {
        // The panel goes before the records come; the records' back button brings it again.
        if (QWidget *panel = existingWindow())
            panel->close();
        KSInviteListView::showInviteListWindow([&context, store] { showInviteWindow(context, store); });
    });
    auto *window = new InviteWindow(QString::fromLatin1(identifier), tr("Invite"), view, true);
    model->setParent(window);
    InviteWindow::bringForward(window);
}
