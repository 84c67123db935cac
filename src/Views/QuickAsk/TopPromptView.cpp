/*
 * Builds a fixed card of one row: a check image, the tip text and three key images. The text is
 * measured once, at construction, and the result sets both the card's height and whether the label
 * wraps. tipFont() serves the measurement and the label alike, so the two must keep using the same
 * font.
 */
#include "Views/QuickAsk/TopPromptView.h"

#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace {
QFont tipFont()
{
    QFont font;
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    return font;
}

QLabel *imageLabel(const QString &name, QWidget *parent, const QString &spoken = QString())
{
    auto *label = new QLabel(parent);
    label->setPixmap(NamedImage::pixmap(name, {}, parent->devicePixelRatioF()));
    // The key images pass a name for screen readers; the check image passes none.
    label->setAccessibleName(spoken);
    return label;
}
} // namespace

bool TopPromptView::measuresMultiLine(const QString &text)
{
    // The comparison is strict: a text exactly 520 wide stays on one line in the 30-high card, and
    // one of 521 gets the 60-high card.
    return QFontMetrics(tipFont()).horizontalAdvance(text) > multiLineWidth;
}

TopPromptView::TopPromptView(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(text, this))
    , m_multiLine(measuresMultiLine(text))
{
    setObjectName(QStringLiteral("TopPromptView"));
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(m_multiLine ? 60 : 30);
    ThemedStyleSheet::apply(this,
                            QStringLiteral("#TopPromptView { background: @mac-bg-1; border-radius: 8px; } "
                                           "QLabel { color: @mac-text-header; }"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(tipFont());
    m_text->setWordWrap(m_multiLine);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(imageLabel(QStringLiteral("mac-quick-ask-top-ok"), this));
    auto *words = new QHBoxLayout;
    words->setSpacing(0);
    words->addWidget(m_text, 0);
    words->addSpacing(8);
    // The keys of the default hot key (Ctrl+Alt+Space), whatever the user has set.
    words->addWidget(imageLabel(QStringLiteral("mac-control"), this, tr("Ctrl")));
    words->addSpacing(4);
    words->addWidget(imageLabel(QStringLiteral("mac-option"), this, tr("Alt")));
    words->addSpacing(4);
    words->addWidget(imageLabel(QStringLiteral("mac-space"), this, tr("Space")));
    words->addStretch(1);
    row->addLayout(words, 1);
}
