/*
 * Builds the two buttons of a history row and passes each click to the callback as a UserOper.
 * Hover flags, keyboard focus and m_shown are the whole state, and restyle() alone turns them into
 * icons and opacity. So setShown() and eventFilter() record what changed and then call it.
 */
#include "Pages/Sidebar/SideBarHistoryViewClosePanel.h"

#include "ViewComponents/NamedImage.h"
#include "ViewComponents/Popover/KSHoverMessgaeViewModeifer.h"
#include "ViewComponents/Popover/PromptText.h"
#include "ViewComponents/ThemedStyleSheet.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
// The @ names are not Qt style sheet syntax, so this text has to go through
// ThemedStyleSheet::apply().
const char *panelStyle = R"(
QPushButton { border: none; padding: 3px; border-radius: 4px; background: @clear; }
QPushButton:hover, QPushButton:focus { background: @mac-bg-popup-1; }
)";

KSParameter tipParameters()
{
    KSParameter parameters;
    parameters.space = 5;
    parameters.alignment = KSParameter::Alignment::top;
    parameters.secondAlignment = KSParameter::SecondAlignment::middle;
    parameters.popType = KSParameter::PopType::tip;
    parameters.closeWhenOutsideWindowClick = true;
    parameters.closeWhenOutsideArea = false;
    return parameters;
}

// `tip` is the English key the tip translates; `shownTip` its translation.
QPushButton *panelButton(const QString &name, const QString &image, const QString &tip,
                         const QString &shownTip)
{
    auto *button = new QPushButton;
    button->setObjectName(name);
    button->setAccessibleName(shownTip);
    // Tab can focus the button but a mouse click cannot; a clicked button that kept the focus
    // would hold the panel opaque after the row stops showing it.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setIconSize(NamedImage::size(image));
    // The lambda copies the key, since it can run after this function's reference argument is
    // gone.
    new KSHoverMessgaeViewModeifer(button, tipParameters(), [tip] { return new PromptText(tip); });
    return button;
}
} // namespace

SideBarHistoryView::ClosePanel::ClosePanel(std::function<void(UserOper)> callback, QWidget *parent)
    : QWidget(parent)
    , m_callback(std::move(callback))
    , m_edit(panelButton(QStringLiteral("historyEdit"), QStringLiteral("history_edit"),
                         QStringLiteral("Edit title"), tr("Edit title")))
    , m_delete(panelButton(QStringLiteral("historyDelete"), QStringLiteral("trash"), QStringLiteral("Delete"),
                           tr("Delete")))
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    setObjectName(QStringLiteral("ClosePanel"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(panelStyle));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(m_edit);
    row->addWidget(m_delete);
    // Enter, Leave and focus events go to the buttons themselves, so the panel learns of them only
    // as their event filter.
    for (QPushButton *button : {m_edit, m_delete})
        button->installEventFilter(this);
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (m_callback)
            m_callback(UserOper::edit);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_callback)
            m_callback(UserOper::del);
    });
    // Opacity is used rather than hide() because a hidden widget cannot take the focus: the
    // transparent buttons stay reachable by Tab. The effect on the panel covers both children.
    setGraphicsEffect(m_opacity);
    restyle();
}

void SideBarHistoryView::ClosePanel::setShown(bool shown)
{
    m_shown = shown;
    restyle();
}

bool SideBarHistoryView::ClosePanel::isShown() const
{
    // Reads the resulting opacity, not m_shown, so it is also true after setShown(false) while a
    // button has the focus.
    return m_opacity->opacity() > 0;
}

bool SideBarHistoryView::ClosePanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        const bool inside = event->type() == QEvent::Enter;
        (watched == m_edit ? m_hoverEdit : m_hoverDelete) = inside;
        restyle();
        break;
    }
    // Qt has already moved the focus when it sends these events, so hasFocus() gives the new
    // state: tabbing from edit to delete keeps the opacity at 1.0.
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        restyle();
        break;
    default:
        break;
    }
    // The base class returns false, which lets the button still handle the event itself.
    return QWidget::eventFilter(watched, event);
}

void SideBarHistoryView::ClosePanel::restyle()
{
    m_edit->setIcon(NamedImage::icon(m_hoverEdit ? QStringLiteral("history_edit_hover")
                                                 : QStringLiteral("history_edit")));
    m_delete->setIcon(
        NamedImage::icon(m_hoverDelete ? QStringLiteral("trash_red") : QStringLiteral("trash")));
    // With m_shown false and the focus on delete this gives 1.0; once the focus leaves both
    // buttons it gives 0.0.
    m_opacity->setOpacity(m_shown || m_edit->hasFocus() || m_delete->hasFocus() ? 1.0 : 0.0);
}
