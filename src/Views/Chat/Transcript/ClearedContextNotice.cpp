/*
 * Shows an icon and a short text, centred as a pair, over an area its owner passes to place(). The
 * constructor fixes the look and the height limit, and place() must run again whenever the area
 * changes, since the notice doesn't follow its parent by itself.
 */
#include "Views/Chat/Transcript/ClearedContextNotice.h"

#include "Widgets/TextInput/LocalizedKey.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {
constexpr int kSpacing = 5;
const QString kSun = QStringLiteral("mac-sun");
} // namespace

ClearedContextNotice::ClearedContextNotice(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("clearedContextNotice"));
    // The notice lies over other content, so mouse events pass through it to what is beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    m_text->setObjectName(QStringLiteral("noticeText"));
    LocalizedKey::set(m_text,
                      QStringLiteral(QT_TRANSLATE_NOOP(
                          "LocalizedKey", "The previous context is cleared, you can now start a new chat.")));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Two lines at most.
    m_text->setMaximumHeight(2 * m_text->fontMetrics().lineSpacing() + 2);
    ThemedStyleSheet::apply(m_text,
                            QStringLiteral("QLabel { color: @mac-text-placeholder; font-size: 12px; }"));
    row->addStretch(1);
    row->addWidget(new NamedImageLabel(kSun, {}, this), 0, Qt::AlignTop);
    row->addWidget(m_text, 0, Qt::AlignTop);
    row->addStretch(1);
}

void ClearedContextNotice::place(const QRect &area, int sideInset, int top)
{
    const int width = std::max(0, area.width() - 2 * sideInset);
    const int sun = NamedImage::size(kSun).width() + kSpacing;
    // The text gets its one-line width plus 2 of slack, or what the icon leaves if that is less.
    // For an area 600 wide, insets of 100 and an icon of 16, the limit is 400 - (16 + 5) = 379.
    m_text->setFixedWidth(
        std::max(0, std::min(m_text->fontMetrics().horizontalAdvance(m_text->text()) + 2, width - sun)));
    // Follows the new text width, because the wrapped height is read from it.
    setGeometry(area.x() + sideInset, area.y() + top, width,
                std::min(m_text->heightForWidth(m_text->width()), m_text->maximumHeight()));
}
