/*
 * Builds the chat screen and keeps its overlays and input in step with it. The notice and the stop
 * button belong to the upper pane but to no layout, so placeOverlays() positions them by hand
 * whenever that pane is resized or the notice is refreshed. An event filter on the pane reports
 * those resizes and the pointer's entry, which lets the editor give up the focus. The input exists
 * only for a session with a recipient, so code that uses it checks for null first.
 */
#include "Views/Chat/KSChatView.h"

#include "Foundation/Settings/UserDefaultHelper.h"
#include "Core/Chat/ChatActions.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Views/Chat/Input/KSChatInputView.h"
#include "Models/Chat/KSChatViewModel.h"
#include "Views/Chat/Header/KSChatViewTopView.h"
#include "Views/Chat/Transcript/KSChatWebView.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
constexpr int kNoticeSideInset = 100;
constexpr int kNoticeTop = 32;
} // namespace

KSChatView::KSChatView(ChatActions *chatActions, AIUser *user, AIDataChatSession *session,
                       AIDataContact *contact, AIApiConfig *apiConfig, ChatRightData *chatRightData,
                       QWidget *parent)
    : QWidget(parent)
    , m_chatActions(chatActions)
    , m_session(session)
    , m_contact(contact)
    , m_top(new KSChatViewTopView(contact, session, user, chatRightData, UserDefaultHelper::shared(), this))
    , m_split(new QSplitter(Qt::Vertical, this))
    , m_upper(new QWidget(m_split))
    , m_web(new KSChatWebView(session, false, contact, m_upper))
    , m_notice(new ClearedContextNotice(m_upper))
    , m_stop(new KSChatInputView::KSChatInputStopSendView(session, m_upper))
{
    // Nothing is read from the API configuration: the pane rebuilds this view when it changes.
    Q_UNUSED(apiConfig);
    setObjectName(QStringLiteral("KSChatView"));
    m_split->setObjectName(QStringLiteral("splitView"));
    // With collapsing off, a pane can't be dragged below its minimum size, which is what gives the
    // minimum set in resizeEvent() its effect.
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(1);
    ThemedStyleSheet::apply(m_split, QStringLiteral("QSplitter::handle { background: @mac-stroke-1; }"));

    auto *upperLayout = new QVBoxLayout(m_upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    upperLayout->addWidget(m_web);
    // Dragging the splitter handle resizes this pane without resizing the whole view, so the
    // view's own resizeEvent() would miss it.
    m_upper->installEventFilter(this);

    auto *lower = new QWidget(m_split);
    lower->setObjectName(QStringLiteral("inputPane"));
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    // Without a recipient the lower pane stays empty and without margins, and m_input stays null.
    if (session && session->chatRecipient()) {
        lowerLayout->setContentsMargins(inputInset, 0, inputInset, inputInset);
        m_input =
            new KSChatInputView(ContentInViewType::main, user, session, session->chatRecipient(), lower);
        lowerLayout->addWidget(m_input);
        // Passed on before the connection is made; from then on m_canEndEdit mirrors the input's
        // value.
        m_input->setCanEndEdit(m_canEndEdit);
        connect(m_input, &KSChatInputView::canEndEditChanged, this,
                [this](bool value) { m_canEndEdit = value; });
    }
    // The order of these two calls gives the panes the indexes used by the stretch factors: extra
    // height goes to the transcript at 0, while the input at 1 isn't stretched.
    m_split->addWidget(m_upper);
    m_split->addWidget(lower);
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_top);
    column->addWidget(m_split, 1);

    // The notice follows the session's messages and the partner's sessions, which change through saves of
    // the view context and merged saves of other contexts.
    if (ManagedObjectContext *context = session ? session->managedObjectContext() : nullptr) {
        connect(context, &ManagedObjectContext::didSave, this, &KSChatView::refreshNotice);
        connect(context, &ManagedObjectContext::didMergeChanges, this, &KSChatView::refreshNotice);
    }
    // Sets the first state, as the signals above report later changes only.
    refreshNotice();
}

bool KSChatView::canEndEdit() const
{
    // Without an input nothing writes m_canEndEdit, so the answer is then its initial true.
    return m_input ? m_input->canEndEdit() : m_canEndEdit;
}

void KSChatView::refreshNotice()
{
    m_notice->setVisible(KSChatViewModel::showsClearedContextNotice(m_session, m_contact));
    placeOverlays();
}

void KSChatView::placeOverlays()
{
    const QRect area = m_upper->rect();
    // With a pane 600 wide the notice spans 600 - 2 * 100 = 400, starting 32 below the top edge.
    m_notice->place(area, kNoticeSideInset, kNoticeTop);
    const QSize stop = m_stop->sizeHint();
    // Centred along the bottom edge: in a pane of 600 by 400, a button of 100 by 30 goes to x =
    // 250 and y = 400 - 12 - 30 = 358.
    m_stop->setGeometry((area.width() - stop.width()) / 2, area.height() - stopViewBottom - stop.height(),
                        stop.width(), stop.height());
    // Both share a parent with the transcript and must be stacked above it. The stop button is
    // raised last, so it stays on top if a low pane makes the two overlap.
    m_notice->raise();
    m_stop->raise();
}

void KSChatView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a minimised window being restored.
    // Neither the status nor the focus is touched then.
    if (event->spontaneous())
        return;
    KSChatViewModel::resetStaleChatStatus(m_session, m_chatActions);
    // Typing into a window just opened goes into the message, not into whichever button comes first in
    // the Tab order; a text field the user is already in (a search box) keeps the focus.
    const QWidget *focused = window()->focusWidget();
    // The input method attribute serves as the test for a widget that takes text. A hidden one
    // doesn't count, since nobody can be typing there.
    if (m_input && !(focused && focused->isVisible() && focused->testAttribute(Qt::WA_InputMethodEnabled)))
        m_input->focusEditor();
}

void KSChatView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The minimum depends on the view's height, so it is worked out again on each resize.
    m_upper->setMinimumHeight(KSChatViewModel::upperPaneMinimumHeight(height()));
}

bool KSChatView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_upper) {
        if (event->type() == QEvent::Resize)
            placeOverlays();
        else if (event->type() == QEvent::Enter && m_input)
            m_input->setCanEndEdit(true);
    }
    // The events are only observed; the pane still handles them itself.
    return QWidget::eventFilter(watched, event);
}
