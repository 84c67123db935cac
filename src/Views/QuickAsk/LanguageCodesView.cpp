/*
 * Builds the card with its header and a scrolled column of rows, and connects them to one model.
 * Input flows into the model: the shortcuts and the card's enter and leave events from here, moves
 * and taps from the rows. The model answers with signals, on which the rows are repainted or the
 * list scrolls. The scrolling is computed from row indexes and the fixed row height, so the column
 * must stay free of gaps.
 */
#include "Views/QuickAsk/LanguageCodesView.h"

#include "Views/QuickAsk/LanguageCodeView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/TextInput/LocalizedKey.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
constexpr qreal cardCorner = 12;
} // namespace

QList<QKeySequence> LanguageCodesView::standardShortcuts()
{
    return {QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right),
            QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Return)};
}

LanguageCodesView::LanguageCodesView(LanguageListState &state, LanguageCode storageLanguage,
                                     const QList<LanguageCode> &languageCodes,
                                     const QList<QKeySequence> &keyboardShortcuts, QWidget *parent)
    : QWidget(parent)
    , m_model(new LanguageCodesViewModel(state, storageLanguage, languageCodes, this))
    , m_card(new QWidget(this))
    , m_scroll(new QScrollArea(m_card))
{
    setObjectName(QStringLiteral("LanguageCodesView"));
    // 225 + 2 * 24 = 273 wide and 248 + 2 * 24 = 296 high; the margins below take the room off
    // again, so the card gets exactly its own size.
    setFixedSize(cardWidth + 2 * shadowRoom, cardHeight + 2 * shadowRoom);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(shadowRoom, shadowRoom, shadowRoom, shadowRoom);
    outer->addWidget(m_card);

    m_card->setObjectName(QStringLiteral("languageCard"));
    m_card->setAttribute(Qt::WA_Hover);
    // The card is a plain QWidget: eventFilter() draws it and reports the pointer entering and
    // leaving it.
    m_card->installEventFilter(this);
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setColor(QColor(0, 0, 0, 51));
    // The blur has to stay within shadowRoom (16 of 24 here), or the shadow would be cut off at
    // the widget's edge.
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 0);
    m_card->setGraphicsEffect(shadow);

    auto *header = new QLabel(m_card);
    header->setObjectName(QStringLiteral("languageHeader"));
    LocalizedKey::set(header, QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "Translate into")));
    ThemedStyleSheet::apply(header,
                            QStringLiteral("QLabel { color: @mac-text-subtitle; font-size: 12px; "
                                           "font-weight: 400; padding-left: 16px; padding-right: 18px; }"));
    header->setFixedHeight(30);

    // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("languageRows"));
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(4, 0, 6, 0);
    // scrollTo() takes a row's top as index * rowHeight, so spacing here, or a top margin above,
    // would have to be counted there too.
    rows->setSpacing(0);
    // Only the first key of a sequence reaches the model; an empty sequence has none and is
    // dropped.
    onKeyboardShortcuts(content, keyboardShortcuts, [this](const QKeySequence &pressed) {
        if (!pressed.isEmpty())
            m_model->handleShortcut(pressed[0]);
    });
    for (const LanguageCode code : languageCodes) {
        auto *row = new LanguageCodeView(*m_model, code, content);
        // Kept in the order of the layout, since the index in m_rows stands for the row's place in
        // scrollTo().
        m_rows.append(row);
        rows->addWidget(row);
    }

    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns the fill on; a filled content would cover the
    // card's painted background.
    content->setAutoFillBackground(false);

    auto *column = new QVBoxLayout(m_card);
    // 1 point inside the outline, then 4 points above and below the list.
    column->setContentsMargins(1, 5, 1, 5);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_scroll);

    // The rows read the highlight from the model as they paint, so updating the content beneath
    // them is enough to move it from one row to another.
    auto repaintRows = [content] { content->update(); };
    connect(m_model, &LanguageCodesViewModel::selectChanged, content, repaintRows);
    connect(&state, &LanguageListState::isActivationLanguagesChanged, content, repaintRows);
    connect(m_model, &LanguageCodesViewModel::scrollRequested, this, &LanguageCodesView::scrollTo);
}

QWidget *LanguageCodesView::row(LanguageCode code) const
{
    for (QWidget *candidate : m_rows) {
        // The cast holds because the constructor, which alone fills m_rows, adds nothing but
        // LanguageCodeView. Of duplicate codes the first row is found.
        if (static_cast<LanguageCodeView *>(candidate)->languageCode() == code)
            return candidate;
    }
    return nullptr;
}

void LanguageCodesView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a window restored from
    // minimized, and do not count as a new showing.
    if (!event->spontaneous())
        m_model->shown();
}

bool LanguageCodesView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_card)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // Moving between the card and its rows sends the card neither Enter nor Leave, since the rows
    // are its children; these two mark the whole list.
    case QEvent::Enter:
        m_model->pointerEnteredList();
        break;
    case QEvent::Leave:
        m_model->pointerLeftList();
        break;
    case QEvent::Paint: {
        QPainter painter(m_card);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-point inset centres the 1-wide outline inside the card's edge, so it is not cut
        // in half there.
        shape.addRoundedRect(QRectF(m_card->rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardCorner, cardCorner);
        painter.fillPath(shape, AppPalette::color(QStringLiteral("mac-bg-popup-1")));
        // The outline shows in the dark look only.
        if (AppPalette::isDark())
            painter.strokePath(shape, QPen(AppPalette::color(QStringLiteral("mac-stroke-2")), 1));
        // Stops the card's own painting only; the header and the rows get paint events of their
        // own.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void LanguageCodesView::scrollTo(LanguageCode code, LanguageCodesViewModel::ScrollAnchor anchor)
{
    QWidget *target = row(code);
    if (!target)
        return;
    // Rows stand at fixed heights, so their place is known before the layout has run.
    const int index = int(m_rows.indexOf(target));
    const int top = index * rowHeight;
    const int viewport = m_scroll->viewport()->height();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Centring always moves the list, the other anchor only as far as the row needs to be wholly
    // visible. With a viewport of 208, centring row 10 gives 340 + 17 - 104 = 253.
    if (anchor == LanguageCodesViewModel::ScrollAnchor::center) {
        m_scroll->widget()->adjustSize();
        // The bar clamps values to its range, which may still be empty before the layout has run,
        // so it is set by hand first. 20 rows in 208 give 680 - 208 = 472.
        bar->setRange(0, qMax(0, int(m_rows.size()) * rowHeight - viewport));
        bar->setValue(top + rowHeight / 2 - viewport / 2);
    } else if (top < bar->value()) {
        bar->setValue(top);
    } else if (top + rowHeight > bar->value() + viewport) {
        // Row 7 in a viewport of 208 at value 0 ends at 238 + 34 = 272, so the list moves to 64;
        // row 5 ends at 204 and stays put.
        bar->setValue(top + rowHeight - viewport);
    }
}
