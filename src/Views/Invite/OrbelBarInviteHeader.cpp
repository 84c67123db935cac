/*
 * Builds the side bar's invitation row, a wide button with a small close button inside it, and
 * passes the clicks on to an InviteBanner. The two callbacks are moved into that banner object, so
 * the widget itself decides nothing about opening or hiding. Opening runs directly within the
 * click, while closing goes through the event loop first.
 */
#include "Views/Invite/OrbelBarInviteHeader.h"

#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
// The 64-point left padding keeps the text clear of the gift, which starts 12 points into the row.
const char *viewStyle = R"(
#banner { color: @mac-text-header; font-size: 16px; font-weight: 500; text-align: left; padding-left: 64px;
          border: 1px solid @mac-pricing-yearly-stroke; border-radius: 8px;
          background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 @mac-gradual-1-left, stop:1 @mac-gradual-1-right); }
#close { background: transparent; border: 1px solid transparent; border-radius: 4px; }
)";
} // namespace

// The ampersand is doubled after translation, because a button reads a single one as the mark of a
// shortcut key and would not draw it.
OrbelBarInviteHeader::OrbelBarInviteHeader(UserDefaultHelper &defaults,
                                           std::function<void()> showInviteWindow, std::function<void()> hide,
                                           QWidget *parent)
    : QWidget(parent)
    , m_banner(defaults, std::move(showInviteWindow), std::move(hide))
    , m_open(new QPushButton(
          tr("Invite friends & earn rewards").replace(QLatin1Char('&'), QStringLiteral("&&")), this))
    , m_close(new QPushButton(m_open))
{
    setObjectName(QStringLiteral("OrbelBarInviteHeader"));
    setFixedHeight(58);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    m_open->setObjectName(QStringLiteral("banner"));
    m_open->setFixedHeight(38);
    m_open->setCursor(Qt::PointingHandCursor);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setIcon(NamedImage::icon(QStringLiteral("x")));
    m_close->setAccessibleName(tr("Close"));
    m_close->setCursor(Qt::PointingHandCursor);
    auto *inside = new QHBoxLayout(m_open);
    inside->setContentsMargins(0, 0, 12, 0);
    // The stretch pushes the close button to the right end, 12 points from the edge.
    inside->addStretch();
    inside->addWidget(m_close);

    auto *layout = new QHBoxLayout(this);
    // The top margin of 20 and the row's 38 make up the fixed height of 58.
    layout->setContentsMargins(20, 20, 20, 0);
    layout->addWidget(m_open);
    // The gift over the row's top-leading corner, 12 to the right and 8 up.
    auto *gift = new NamedImageLabel(QStringLiteral("mac-side-gift"), {}, this);
    gift->move(20 + 12, 20 - 8 - 4);
    gift->raise();

    connect(m_open, &QPushButton::clicked, this, [this] { m_banner.open(); });
    // Queued: closing removes this banner, which must not go while its button's click is still running.
    connect(
        m_close, &QPushButton::clicked, this, [this] { m_banner.close(); }, Qt::QueuedConnection);
}
