/*
 * Shows a quote as at most two wrapped lines on a plate, with a round close button beside it, and
 * works out the height the row needs. A new text or a resize leads to measure(), which gives the
 * plate its widest text width, counts the lines at that width and turns their height into the
 * row's minimum height. QuoteText wraps through one function, lines(), for measuring and for
 * painting alike, so both follow the same line rules. The close button clears the quote of the
 * contact held at the moment of the click.
 */
#include "Views/Chat/Input/KSChatInputViewQuoteRow.h"

#include "Store/Entities/AIDataContact.h"
#include "Models/Chat/KSChatInputViewModel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextLayout>

namespace {
constexpr int kLeadingPadding = 16;
constexpr int kSpacing = 4;
constexpr int kMaxLines = 2;
constexpr qreal kLineSpacing = 2;
constexpr int kPlateHorizontal = 12;
constexpr int kPlateVertical = 6;
constexpr qreal kPlateRadius = 8;
constexpr int kCloseImage = 12;
constexpr int kClosePadding = 4;
} // namespace

// The quoted text on its plate: two lines at most, the second elided at its end.
class KSChatInputView::QuoteRow::QuoteText : public QWidget
{
public:
    explicit QuoteText(QWidget *parent)
        : QWidget(parent)
    {
        // The measuring and painting below all take the widget's own font, so setting it here
        // keeps the two in step.
        QFont small = font();
        small.setPixelSize(12);
        small.setWeight(QFont::Normal);
        setFont(small);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void setText(const QString &text)
    {
        m_text = text;
        updateGeometry();
        update();
    }
    const QString &text() const { return m_text; }

    // The laid-out lines for a text width: at most two, the second holding the rest of the text.
    QList<QString> lines(qreal width) const
    {
        QString flat = m_text;
        // QTextLayout breaks a line at a line separator, not at a newline. The swap is one
        // character for one, so the positions the layout reports still fit the string.
        flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(flat, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QList<QString> result;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (result.size() == kMaxLines - 1) {
                // The last shown line: everything left, elided when it does not fit.
                QString rest = flat.mid(line.textStart());
                // Later breaks become spaces because this line is drawn as one: "a\nb\nc" in a
                // wide plate gives "a" and "b c".
                rest.replace(QChar::LineSeparator, QLatin1Char(' '));
                result.append(fontMetrics().elidedText(rest, Qt::ElideRight, int(width)));
                break;
            }
            // A wrapped line includes the space or separator it broke at; trimming drops it from
            // what is drawn.
            result.append(flat.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        return result;
    }
    qreal textHeight(int lineCount) const
    {
        // The extra spacing lies between lines only: with a font height of 15, one line takes 15
        // and two take 2 * 15 + 2 = 32.
        const qreal line = QFontMetricsF(font()).height();
        return lineCount * line + qMax(0, lineCount - 1) * kLineSpacing;
    }
    qreal textWidth() const { return width() - 2 * kPlateHorizontal; }

    QSize sizeHint() const override
    {
        // The width of the whole text on one line, breaks counted as spaces. A short quote gets a
        // plate that hugs it, a long one stops at m_maxTextWidth. The added 1 keeps rounding from
        // wrapping a text that just fits: 100.4 becomes 101.4, rounded up to 102, plus 24 of
        // padding is 126.
        const qreal natural = QFontMetricsF(font()).horizontalAdvance(QString(m_text).replace('\n', ' '));
        const int count = int(lines(qMax<qreal>(1, m_maxTextWidth)).size());
        return {qCeil(qMin(natural + 1, m_maxTextWidth)) + 2 * kPlateHorizontal,
                qCeil(textHeight(qMax(1, count))) + 2 * kPlateVertical};
    }
    void setMaxTextWidth(qreal width)
    {
        if (qFuzzyCompare(width, m_maxTextWidth))
            return;
        m_maxTextWidth = width;
        updateGeometry();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppPalette::color(QStringLiteral("mac-bg-3")));
        painter.drawRoundedRect(QRectF(rect()), kPlateRadius, kPlateRadius);
        painter.setPen(AppPalette::color(QStringLiteral("mac-text-subtitle")));
        const qreal lineHeight = QFontMetricsF(font()).height();
        qreal y = kPlateVertical;
        // Wrapped again at the plate's actual width, which the layout may have made narrower than
        // the hint. With a line height of 15 the lines start at 6 and 6 + 15 + 2 = 23.
        for (const QString &line : lines(textWidth())) {
            painter.drawText(QRectF(kPlateHorizontal, y, textWidth(), lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight + kLineSpacing;
        }
    }

private:
    QString m_text;
    // Replaced by measure(); the 1 keeps the width above zero until then.
    qreal m_maxTextWidth = 1;
};

KSChatInputView::QuoteRow::QuoteRow(QWidget *parent)
    : QWidget(parent)
    , m_text(new QuoteText(this))
    , m_close(new QPushButton(this))
{
    setObjectName(QStringLiteral("quoteRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kLeadingPadding, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(m_text, 0, Qt::AlignVCenter);

    m_close->setObjectName(QStringLiteral("quoteClose"));
    m_close->setAccessibleName(tr("Remove the quote"));
    m_close->setIcon(NamedImage::icon(QStringLiteral("x")));
    m_close->setIconSize(QSize(kCloseImage, kCloseImage));
    m_close->setFixedSize(kCloseImage + 2 * kClosePadding, kCloseImage + 2 * kClosePadding);
    m_close->setCursor(Qt::PointingHandCursor);
    // The radius is half the button's side, (12 + 2 * 4) / 2 = 10, which makes the background a
    // circle.
    ThemedStyleSheet::apply(m_close,
                            QStringLiteral("QPushButton#quoteClose { background: @mac-bg-3; border: none; "
                                           "border-radius: %1px; padding: 0; }")
                                .arg((kCloseImage + 2 * kClosePadding) / 2));
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setMaximumWidth(maxWidth);
    // The contact is read on each click, so setContact() needs no new connection.
    connect(m_close, &QPushButton::clicked, this, [this] { KSChatInputViewModel::clearQuote(m_contact); });
}

void KSChatInputView::QuoteRow::setContact(AIDataContact *contact)
{
    m_contact = contact;
}

void KSChatInputView::QuoteRow::setText(const QString &text)
{
    if (text == m_text->text())
        return;
    m_text->setText(text);
    measure();
}

QString KSChatInputView::QuoteRow::text() const
{
    return m_text->text();
}

int KSChatInputView::QuoteRow::lineCount() const
{
    // Counts at the plate's present width, whereas measure() counts at the widest width the row
    // can offer, which doesn't depend on the plate having been laid out.
    return int(m_text->lines(qMax<qreal>(1, m_text->textWidth())).size());
}

void KSChatInputView::QuoteRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    measure();
}

void KSChatInputView::QuoteRow::measure()
{
    if (width() <= 0)
        return;
    // The plate may take what the row leaves beside the close button.
    const int available = qMin(width(), maxWidth) - kLeadingPadding - kSpacing * 2 - m_close->width();
    // At the full row width of 346 this is 346 - 16 - 8 - 20 = 302 for the plate and 302 - 24 =
    // 278 for its text. The floor of 1 covers a row narrower than its fixed parts.
    m_text->setMaxTextWidth(qMax(1, available - 2 * kPlateHorizontal));
    const int lines = int(m_text->lines(qMax(1, available - 2 * kPlateHorizontal)).size());
    // An empty quote still reserves the height of one line.
    const int height = KSChatInputViewModel::quoteRowHeight(m_text->textHeight(qMax(1, lines)));
    if (height != m_quoteTextHeight) {
        m_quoteTextHeight = height;
        setMinimumHeight(height);
    }
}
