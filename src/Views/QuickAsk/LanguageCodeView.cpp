/*
 * Paints one row of the language list and passes the pointer's moves and taps to the model it
 * shares with the other rows. The row keeps only its code: each paint asks the model which
 * language is stored and which is highlighted, so a change shows once the row is repainted.
 * Painting runs from left to right, each part moving x on, while the mark at the right end narrows
 * what is left for the English name.
 */
#include "Views/QuickAsk/LanguageCodeView.h"
#include "Foundation/Keys/KeyCombo.h"
#include "Views/QuickAsk/LanguageCodesView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/TemplateImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int padding = 12;
constexpr qreal corner = 8;
const QString checkImage = QStringLiteral("menu_check");

QFont fontOfSize(const QFont &base, int pixelSize)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    return font;
}
} // namespace

LanguageCodeView::LanguageCodeView(LanguageCodesViewModel &model, LanguageCode languageCode, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_languageCode(languageCode)
{
    setObjectName(QStringLiteral("languageRow-") + languageCode.rawValue());
    // LanguageCodesView::scrollTo() finds a row by multiplying its index by this height, so a row
    // of another height would throw the scrolling off.
    setFixedHeight(LanguageCodesView::rowHeight);
    // Without tracking, Qt sends moves only while a button is held, and hovering would not move
    // the highlight.
    setMouseTracking(true);
}

bool LanguageCodeView::isHighlighted() const
{
    return m_model.select() == m_languageCode;
}

QSize LanguageCodeView::sizeHint() const
{
    return {LanguageCodesView::cardWidth, LanguageCodesView::rowHeight};
}

void LanguageCodeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool stored = m_model.storageLanguage() == m_languageCode;
    const bool highlighted = isHighlighted();
    // Only the background waits for the list to take keys; the Return mark below shows on a
    // highlighted row either way.
    if (highlighted && m_model.state().isActivationLanguages()) {
        QPainterPath background;
        background.addRoundedRect(QRectF(rect()), corner, corner);
        painter.fillPath(background, AppPalette::color(QStringLiteral("mac-bg-popup-4")));
    }

    const QColor mainColor = AppPalette::color(QStringLiteral("mac-main-default"));
    const QColor subtitle = AppPalette::color(QStringLiteral("mac-text-subtitle"));
    int x = padding;

    // The check mark keeps its room on every row; only the host's language shows it.
    const QSize checkSize = NamedImage::size(checkImage);
    if (stored && !checkSize.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        QImage check = TemplateImage::tinted(NamedImage::pixmap(checkImage, checkSize, ratio).toImage(),
                                             mainColor, checkSize, ratio);
        painter.drawImage(QPoint(x, (height() - checkSize.height()) / 2), check);
    }
    x += checkSize.width() + 4;

    const QFont nativeFont = fontOfSize(font(), 14);
    const QString native = m_languageCode.nativeName();
    painter.setFont(nativeFont);
    painter.setPen(stored ? mainColor : AppPalette::color(QStringLiteral("mac-text-header")));
    const int nativeWidth = QFontMetrics(nativeFont).horizontalAdvance(native);
    painter.drawText(QRect(x, 0, nativeWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, native);
    x += nativeWidth + 6;

    const QFont smallFont = fontOfSize(font(), 12);
    const QFontMetrics small(smallFont);
    painter.setFont(smallFont);
    int right = width() - padding;
    if (highlighted) {
        // A key without display text gives an empty mark of width 0, which leaves the English name
        // the full room.
        const QString returnMark = KeyCombo::fromQt(QKeyCombination(Qt::Key_Return))
                                       .displayText(KeyCombo::Scope::inProgram)
                                       .value_or(QString());
        const int markWidth = small.horizontalAdvance(returnMark);
        painter.setPen(subtitle);
        painter.drawText(QRect(right - markWidth, 0, markWidth, height()), Qt::AlignVCenter | Qt::AlignRight,
                         returnMark);
        right -= markWidth;
    }
    // A native name that fills the row leaves no width, and the English name is then left out.
    // With right at 171 and x at 100, it is elided to 71.
    if (right > x) {
        painter.setPen(stored ? mainColor : subtitle);
        painter.drawText(QRect(x, 0, right - x, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         small.elidedText(m_languageCode.englishName(), Qt::ElideRight, right - x));
    }
}

void LanguageCodeView::mouseMoveEvent(QMouseEvent *event)
{
    // Only a pointer that moves takes the highlight: rows scrolled under a resting pointer by the arrow
    // keys leave it where the keys put it.
    m_model.pointerEnteredRow(m_languageCode);
    QWidget::mouseMoveEvent(event);
}

void LanguageCodeView::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt keeps sending the mouse to the widget that was pressed, so a release can arrive from
    // outside the row: dragging off before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_model.rowTapped(m_languageCode);
    QWidget::mouseReleaseEvent(event);
}
