/*
 * Draws and runs the edit and delete buttons of a history row. The panel watches its two
 * hand-painted buttons through an event filter: pointer events set a button's hovered flag, and
 * focus events lead to restyle, which works out one visibility for both. Clicks become a UserOper
 * for the callback. The row's wish, m_shown, is kept apart from the buttons' own focus, so a
 * button reached with Tab appears even in a row that is not hovered.
 */
#include "Views/Sidebar/History/SideBarHistoryViewClosePanel.h"

#include "Views/Chat/Header/ChatHeaderIconButton.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/PromptText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
// Used for both the button's size and the image's position; the image stays centred because the
// two agree.
constexpr int buttonPadding = 3;
constexpr qreal buttonRadius = 4;
} // namespace

// An image button drawn by hand (rows are made by the hundred, and style sheets cost per widget): its image,
// or its hover image on a rounded plate while the pointer is over it or it has the keyboard.
class SideBarHistoryView::ClosePanel::PanelButton : public QAbstractButton
{
public:
    // `tip` is the English key the tip translates; `accessibleName` its translation.
    PanelButton(const QString &image, const QString &hoverImage, const QString &tip,
                const QString &accessibleName)
        : m_image(image)
        , m_hoverImage(hoverImage)
    {
        setAccessibleName(accessibleName);
        // Tab gives the focus but a click does not. Otherwise a clicked button would keep the
        // focus, and with it the panel would stay visible after the pointer had left.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::ArrowCursor);
        // An image of 16 by 16 gives a button of 22 by 22, 3 points on each side.
        setFixedSize(NamedImage::size(image) + QSize(2 * buttonPadding, 2 * buttonPadding));
        new KSHoverMessgaeViewModeifer(this, ChatHeaderIconButton::tipParameters(),
                                       [tip] { return new PromptText(tip); });
    }

    bool hovered = false;
    // Whether the button is drawn at all: it stays in place (and reachable) while invisible.
    bool shown = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Painting nothing leaves the button in the layout and in the Tab order, so the row does
        // not shift when the buttons appear.
        if (!shown)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Focus brings the plate but not the hover image, which is kept for the pointer.
        if (hovered || hasFocus()) {
            QPainterPath plate;
            plate.addRoundedRect(QRectF(rect()), buttonRadius, buttonRadius);
            painter.fillPath(plate, AppPalette::color(QStringLiteral("mac-bg-popup-1")));
        }
        const QString &image = hovered ? m_hoverImage : m_image;
        // A reference to the cached pixmap, so that loading below fills the cache. It is loaded at
        // the first visible paint and again when the device pixel ratio changes, as when the
        // window moves from a 1x to a 2x display.
        QPixmap &drawn = hovered ? m_hoverPixmap : m_pixmap;
        if (drawn.isNull() || drawn.devicePixelRatio() != devicePixelRatioF())
            drawn = NamedImage::pixmap(image, NamedImage::size(image), devicePixelRatioF());
        painter.drawPixmap(QPoint(buttonPadding, buttonPadding), drawn);
    }

private:
    QString m_image;
    QString m_hoverImage;
    QPixmap m_pixmap;
    QPixmap m_hoverPixmap;
};

SideBarHistoryView::ClosePanel::ClosePanel(std::function<void(UserOper)> callback, QWidget *parent)
    : QWidget(parent)
    , m_callback(std::move(callback))
    , m_edit(new PanelButton(QStringLiteral("history_edit"), QStringLiteral("history_edit_hover"),
                             QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "Edit title")),
                             tr("Edit title")))
    , m_delete(new PanelButton(QStringLiteral("trash"), QStringLiteral("trash_red"),
                               QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "Delete")), tr("Delete")))
{
    setObjectName(QStringLiteral("ClosePanel"));
    m_edit->setObjectName(QStringLiteral("historyEdit"));
    m_delete->setObjectName(QStringLiteral("historyDelete"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(m_edit);
    row->addWidget(m_delete);
    // The hover flags and focus changes are picked up in eventFilter alone; without this the
    // buttons would never react to either.
    for (PanelButton *button : {m_edit, m_delete})
        button->installEventFilter(this);
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        if (m_callback)
            m_callback(UserOper::edit);
    });
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        if (m_callback)
            m_callback(UserOper::del);
    });
    restyle();
}

QAbstractButton *SideBarHistoryView::ClosePanel::editButton() const
{
    return m_edit;
}

QAbstractButton *SideBarHistoryView::ClosePanel::deleteButton() const
{
    return m_delete;
}

bool SideBarHistoryView::ClosePanel::hoverEdit() const
{
    return m_edit->hovered;
}

bool SideBarHistoryView::ClosePanel::hoverDelete() const
{
    return m_delete->hovered;
}

void SideBarHistoryView::ClosePanel::setShown(bool shown)
{
    m_shown = shown;
    restyle();
}

// Reads the result of restyle rather than m_shown, so it can be true after setShown(false) while a
// button has the focus.
bool SideBarHistoryView::ClosePanel::isShown() const
{
    return m_edit->shown;
}

bool SideBarHistoryView::ClosePanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        // The cast holds because the filter is installed on nothing but the two PanelButtons.
        static_cast<PanelButton *>(watched)->hovered = event->type() == QEvent::Enter;
        static_cast<PanelButton *>(watched)->update();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Qt has moved the focus before it sends these events, so hasFocus() gives the new state.
        // Tabbing from edit to delete therefore keeps the panel visible throughout.
        restyle();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Both buttons share one state: with m_shown false and the focus on delete, edit is drawn as well.
void SideBarHistoryView::ClosePanel::restyle()
{
    const bool shown = m_shown || m_edit->hasFocus() || m_delete->hasFocus();
    m_edit->shown = shown;
    m_delete->shown = shown;
    m_edit->update();
    m_delete->update();
}
