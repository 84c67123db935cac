/*
 * Shows one prompt as a card and turns pointer and drag events into calls on the page. A few flags
 * hold the hover and drag state; updateLook() and paintEvent() derive the whole look from them. A
 * drag starts in mouseMoveEvent() of the source card, which hands itself to the page; the card
 * under the pointer then checks the payload, reports the entry to the page's model and passes the
 * dropped URI to the page.
 */
#include "Views/Prompts/KSPromptCard.h"

#include "Models/Prompts/KSQuickActionViewModel.h"
#include "Models/Prompts/SideBarPromptInfoViewModel.h"
#include "Store/Entities/AIPrompt.h"
#include "Views/Prompts/KSPromptIcon.h"
#include "Views/Prompts/KSQuickActionView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/ElidedLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedColor.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal radius = 8;
} // namespace

// The prompt must not be null here, as it is read at once. Later it may be deleted, which is why
// the handlers test m_prompt. Whether it is the formatting prompt is read only once.
KSPromptCard::KSPromptCard(AIPrompt *prompt, KSQuickActionView &page, QWidget *parent)
    : QWidget(parent)
    , m_prompt(prompt)
    , m_page(page)
    , m_formatting(prompt->isFormatting())
    , m_text(new QWidget(this))
    , m_textOpacity(new QGraphicsOpacityEffect(m_text))
    , m_small(new ContentButton(this))
    , m_smallOpacity(new QGraphicsOpacityEffect(m_small))
{
    setObjectName(QStringLiteral("promptCard"));
    setFixedSize(cardWidth, cardHeight);
    setAcceptDrops(!m_formatting);
    setAttribute(Qt::WA_Hover);

    auto *column = new QVBoxLayout(m_text);
    column->setContentsMargins(8, 13, 8, 11);
    column->setSpacing(0);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(
        new KSPromptIcon(prompt, AppPalette::color(QStringLiteral("mac-text-header")), m_text));
    auto *title = new ElidedLabel(m_text);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setText(prompt->localizedName());
    QFont titleFont;
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setFixedHeight(16);
    NamedColor::setRole(title, QPalette::WindowText, QStringLiteral("mac-text-header"));
    titleRow->addWidget(title, 1);
    titleRow->addSpacing(24); // clear of the small button
    column->addLayout(titleRow);
    column->addSpacing(10);
    auto *text = new ElidedLabel(m_text);
    text->setObjectName(QStringLiteral("cardText"));
    // simplified() turns line breaks and runs of spaces into single spaces, so a prompt of several
    // lines fits the one line of 14.
    text->setText(SideBarPromptInfoViewModel::shownPrompt(*prompt).simplified());
    QFont textFont;
    textFont.setPixelSize(12);
    text->setFont(textFont);
    text->setFixedHeight(14);
    NamedColor::setRole(text, QPalette::WindowText, QStringLiteral("mac-text-light"));
    column->addWidget(text);
    // No layout manages m_text, so it takes the card's rectangle once; that holds because the
    // card's size is fixed above.
    m_text->setGeometry(rect());
    // The text block covers the whole card. Without this it would take the presses and moves that
    // start a drag.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setGraphicsEffect(m_textOpacity);

    m_small->setObjectName(QStringLiteral("cardSmallButton"));
    m_small->setToolTip(prompt->isPreset() ? tr("View prompt") : tr("Edit prompt"));
    m_small->setFixedSize(20, 20);
    // x = 262 - 8 - 20 = 234, which leaves 8 to the trailing edge.
    m_small->move(cardWidth - 8 - 20, 8);
    auto *image = new QHBoxLayout(m_small);
    image->setContentsMargins(3, 3, 3, 3);
    image->addWidget(new NamedImageLabel(smallButtonImage(), QSize(14, 14), m_small));
    m_small->setGraphicsEffect(m_smallOpacity);
    // The button gets its own enter, leave and focus events; the filter lets the card follow them.
    m_small->installEventFilter(this);
    connect(m_small, &QAbstractButton::clicked, this, [this] {
        if (m_prompt)
            m_page.openInfo(m_prompt, m_prompt->isPreset());
    });
    updateLook();
}

QString KSPromptCard::smallButtonImage() const
{
    return m_prompt && m_prompt->isPreset() ? QStringLiteral("setting_prompt_info")
                                            : QStringLiteral("setting_prompt_edit");
}

void KSPromptCard::updateLook()
{
    // Both parts fade by opacity and are not hidden: a hidden button could not take the Tab focus,
    // and the text keeps its layout.
    m_textOpacity->setOpacity(m_dragIn ? 0 : 1);
    // Shown under the pointer, and while it has the keyboard focus so Tab never lands on nothing.
    m_smallOpacity->setOpacity((m_isHover && !m_dragIn) || m_small->hasFocus() ? 1 : 0);
    ThemedStyleSheet::apply(
        m_small,
        QStringLiteral("#cardSmallButton { border-radius: 4px; background: @%1; }")
            .arg(m_small->underMouse() ? QStringLiteral("mac-bg-popup-4") : QStringLiteral("mac-bg-2")));
    update();
}

void KSPromptCard::setHover(bool hover)
{
    if (hover == m_isHover)
        return;
    m_isHover = hover;
    updateLook();
}

void KSPromptCard::setDragIn(bool in)
{
    if (in == m_dragIn)
        return;
    m_dragIn = in;
    updateLook();
}

void KSPromptCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-wide line on whole pixels: the left edge at 0.5 covers 0 to
    // 1, the right one at 261.5 covers 261 to 262.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    const QColor stroke = AppPalette::color(QStringLiteral("mac-stroke-2"));
    // An accepted drag wins over hover: dashed outline and no fill. Hover alone gives the fill
    // without a line, and rest gives the line without a fill.
    if (m_isHover && !m_dragIn)
        painter.fillPath(shape, AppPalette::color(QStringLiteral("mac-bg-2")));
    if (m_dragIn) {
        QPen dashed(stroke, 1);
        // Dash lengths count in pen widths, so with a pen of 1 this is 5 on and 5 off.
        dashed.setDashPattern({5, 5});
        painter.setPen(dashed);
        painter.drawPath(shape);
    } else if (!m_isHover) {
        painter.setPen(QPen(stroke, 1));
        painter.drawPath(shape);
    }
}

void KSPromptCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // During a drag the cards passed over must not light up or change the cursor; setDragIn()
    // shows the target instead.
    if (m_page.model().isDragging() || m_formatting)
        return;
    setHover(true);
    m_page.scheduleHover(this);
}

void KSPromptCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_page.model().isDragging() || m_formatting)
        return;
    setHover(false);
    m_page.releaseCursor();
}

void KSPromptCard::settleHover()
{
    // The pointer may have left between the entry and this delayed step; then the window and the
    // cursor are left alone.
    if (!m_isHover)
        return;
    m_page.raiseSettingsWindow();
    m_page.showCursor(m_isHoverEdit ? Qt::PointingHandCursor : Qt::OpenHandCursor);
}

bool KSPromptCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_small) {
        const bool enter = event->type() == QEvent::Enter;
        const bool leave = event->type() == QEvent::Leave;
        // Moving onto the button doesn't send the card a leave event, so m_isHover stays set and
        // only the cursor changes here.
        if ((enter || leave) && !m_page.model().isDragging() && !m_formatting) {
            m_isHoverEdit = enter;
            m_page.showCursor(enter ? Qt::PointingHandCursor : Qt::OpenHandCursor);
        }
        // Focus changes count too, because updateLook() shows the button while it has the focus.
        if (enter || leave || event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            updateLook();
    }
    return QWidget::eventFilter(watched, event);
}

void KSPromptCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void KSPromptCard::mouseMoveEvent(QMouseEvent *event)
{
    // A press becomes a drag only after enough travel. With a start distance of 10, moving 6
    // across and 3 down gives 9 and is still a press; 7 and 3 give 10 and start the drag.
    if (!m_pressed || m_formatting || !m_prompt ||
        (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Cleared before the drag runs, so one press starts one drag. Hover is cleared here too, since
    // leaveEvent() does nothing while the model is dragging.
    m_pressed = false;
    setHover(false);
    m_page.runDrag(this);
}

void KSPromptCard::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a card dragged on this page: a drag from another program never matches.
    if (m_formatting || !m_page.isOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDragIn(true);
    m_page.model().dragEntered(m_prompt);
}

void KSPromptCard::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDragIn(false);
    QWidget::dragLeaveEvent(event);
}

void KSPromptCard::dropEvent(QDropEvent *event)
{
    // A drop comes in place of a leave event, so the outline is removed here, before the payload
    // is checked.
    setDragIn(false);
    if (m_formatting || !m_page.isOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_page.dropped(QString::fromUtf8(event->mimeData()->data(QLatin1String(mimeType))));
}
