#include "Views/Guides/NewUserGuideView.h"

#include "Views/Guides/GuideButton.h"
#include "Views/Guides/ImagePanel.h"
#include "Views/Guides/NewUserGuidePage.h"
#include "Views/Guides/OperatePanel.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/Style/FocusRing.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// The stack's insets around the pager and the buttons.
constexpr int sideInset = 72;
constexpr int bottomInset = 40;
constexpr int pagerBottom = 24;
constexpr int buttonRowHeight = 38;

const char *viewStyle = R"(
#skip QLabel#title { color: @mac-text-subtitle; font-size: 16px; font-weight: 300; }
#goBack QLabel#title { color: @mac-btn2; font-size: 16px; font-weight: 300; }
#goBack QLabel#esc { color: @mac-guide-esc-text; background: @mac-guide-esc-bg; border-radius: 4px;
    font-size: 10px; font-weight: 300; padding: 2px 4px; }
#quickAsk QLabel#title, #continue QLabel#title { color: @mac-text-userchat; font-size: 16px; font-weight: 300; }
#continue QLabel#arrow {
    background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 @mac-guide-esc-gral, stop: 1 @mac-guide-esc-grar);
    border-radius: 4px; padding: 2px 4px; }
)";

const GuideButton::Look blockLook{QStringLiteral("mac-guide-block-bg"), QString(), true, 20, QString(), 0};
const GuideButton::Look actionLook{QStringLiteral("mac-guide-btn-gral"),
                                   QStringLiteral("mac-guide-btn-grar"),
                                   true,
                                   22,
                                   QStringLiteral("mac-main-default"),
                                   20};

// Shows one of the two buttons of a place and hides the other. The focus goes along from the one hidden
// to the one shown, ringed only if the keyboard's ring showed: hidden with the focus, a button would hand it
// to the next control as Tab does, ring and all (the quick-ask page ringed "Go back" after Return).
void showInPlace(QWidget *shown, QWidget *hidden)
{
    shown->setVisible(true);
    if (hidden->window()->focusWidget() == hidden)
        shown->setFocus(FocusRing::shownRing() ? Qt::TabFocusReason : Qt::OtherFocusReason);
    hidden->setVisible(false);
}

// The ease-in-out curve of the pager.
QEasingCurve easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
} // namespace

NewUserGuideView::NewUserGuideView(NewUserGuideViewModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_pager(new QScrollArea)
    , m_scroll(nullptr)
    , m_skip(new GuideButton(QStringLiteral("skip"), tr("Skip"), QMargins(20, 10, 20, 10), blockLook))
    , m_goBack(new GuideButton(QStringLiteral("goBack"), tr("Go back"), QMargins(20, 10, 20, 10), blockLook))
    , m_quickAsk(new GuideButton(QStringLiteral("quickAsk"), model->quickAskTitle(), QMargins(20, 8, 20, 8),
                                 actionLook))
    , m_continue(
          new GuideButton(QStringLiteral("continue"), tr("Continue"), QMargins(20, 8, 20, 8), actionLook))
{
    model->setParent(this);
    setObjectName(QStringLiteral("NewUserGuideView"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(sideInset, 0, sideInset, bottomInset);
    column->setSpacing(0);

    // The pager: one page per item side by side; only the buttons move it.
    auto *row = new QWidget;
    auto *pagesRow = new QHBoxLayout(row);
    pagesRow->setContentsMargins(0, 0, 0, 0);
    pagesRow->setSpacing(0);
    for (const NewUserGuideItem &item : model->models()) {
        auto *page = new NewUserGuidePage(item, [tag = item.tag]() -> QWidget * {
            if (tag == NUGuideTabType::welcome)
                return new ImagePanel(QStringLiteral("welcome1"));
            return new OperatePanel;
        });
        m_pages.append(page);
        pagesRow->addWidget(page, 0, Qt::AlignTop);
    }
    m_pager->setWidget(row);
    m_pager->setFrameShape(QFrame::NoFrame);
    m_pager->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pager->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pager->setFocusPolicy(Qt::NoFocus);
    m_pager->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; }"));
    m_pager->viewport()->installEventFilter(this);
    // As high as the tallest page, with the fonts of the pages' style sheets and the lines they wrap.
    row->ensurePolished();
    const int rowWidth = row->sizeHint().width();
    m_pager->setFixedHeight(row->hasHeightForWidth() ? row->heightForWidth(rowWidth)
                                                     : row->sizeHint().height());
    column->addWidget(m_pager);
    column->addSpacing(pagerBottom);

    m_scroll = new QPropertyAnimation(m_pager->horizontalScrollBar(), "value", this);
    m_scroll->setDuration(pagerDuration);
    m_scroll->setEasingCurve(easeInOut());

    auto *esc = new QLabel(tr("esc"));
    esc->setObjectName(QStringLiteral("esc"));
    m_goBack->addTrailing(esc, 8);
    auto *arrow = new QLabel;
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setPixmap(NamedImage::pixmap(QStringLiteral("guide_arrow_enter"), QSize(), devicePixelRatioF()));
    m_continue->addTrailing(arrow, 8);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(m_skip);
    buttons->addWidget(m_goBack);
    buttons->addStretch();
    buttons->addWidget(m_quickAsk);
    buttons->addWidget(m_continue);
    auto *buttonRow = new QWidget;
    buttonRow->setFixedHeight(buttonRowHeight);
    buttonRow->setLayout(buttons);
    column->addWidget(buttonRow);

    // The keys act only while their button is shown.
    buttons->addWidget(onKeyboardShortcut(this, QKeySequence(Qt::Key_Escape), [this](const QKeySequence &) {
        if (m_model->leftButton() == NewUserGuideViewModel::LeftButton::goBack)
            m_model->pressLeft();
    }));
    buttons->addWidget(onKeyboardShortcut(this, QKeySequence(Qt::Key_Return), [this](const QKeySequence &) {
        // Where the keyboard put the focus on Skip or Go back, Return presses that button, as it looks to.
        if (m_skip->hasFocus() || m_goBack->hasFocus())
            m_model->pressLeft();
        else if (m_model->rightButton() != NewUserGuideViewModel::RightButton::quickAsk)
            m_model->pressRight();
    }));
    buttons->addWidget(
        onKeyboardShortcut(this, QKeySequence(Qt::AltModifier | Qt::Key_Space), [this](const QKeySequence &) {
            if (m_model->rightButton() == NewUserGuideViewModel::RightButton::quickAsk)
                m_model->pressRight();
        }));

    connect(m_skip, &QPushButton::clicked, model, &NewUserGuideViewModel::pressLeft);
    connect(m_goBack, &QPushButton::clicked, model, &NewUserGuideViewModel::pressLeft);
    connect(m_quickAsk, &QPushButton::clicked, model, &NewUserGuideViewModel::pressRight);
    connect(m_continue, &QPushButton::clicked, model, &NewUserGuideViewModel::pressRight);
    connect(model, &NewUserGuideViewModel::buttonsChanged, this, &NewUserGuideView::showButtons);
    connect(model, &NewUserGuideViewModel::selectedChanged, this, &NewUserGuideView::scrollToSelected);
    showButtons();
    setFixedWidth(model->viewWidth());
}

void NewUserGuideView::showButtons()
{
    using Right = NewUserGuideViewModel::RightButton;
    if (m_model->leftButton() == NewUserGuideViewModel::LeftButton::skip)
        showInPlace(m_skip, m_goBack);
    else
        showInPlace(m_goBack, m_skip);
    const Right right = m_model->rightButton();
    m_quickAsk->setTitle(m_model->quickAskTitle());
    m_continue->setTitle(right == Right::openOrbel ? tr("Open Orbel") : tr("Continue"));
    if (right == Right::quickAsk)
        showInPlace(m_quickAsk, m_continue);
    else
        showInPlace(m_continue, m_quickAsk);
}

void NewUserGuideView::scrollToSelected()
{
    setFixedWidth(m_model->viewWidth());
    const int index = int(m_model->selected());
    if (index >= m_pages.size())
        return;
    // The page centred in the viewport, which is as wide as the guide less its insets.
    const NewUserGuidePage *page = m_pages.at(index);
    const int viewport = m_model->viewWidth() - 2 * sideInset;
    const int target = page->x() + page->width() / 2 - viewport / 2;
    m_scroll->stop();
    m_scroll->setStartValue(m_pager->horizontalScrollBar()->value());
    m_scroll->setEndValue(target);
    m_scroll->start();
}

void NewUserGuideView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window opens with the focus on the way on: Space continues as Return does, and skips nothing.
    if (!window()->focusWidget())
        m_continue->setFocus();
}

bool NewUserGuideView::eventFilter(QObject *watched, QEvent *event)
{
    // The user does not scroll the pager.
    if (watched == m_pager->viewport() && event->type() == QEvent::Wheel)
        return true;
    return QWidget::eventFilter(watched, event);
}
