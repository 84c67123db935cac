#include "Views/Bots/BotAvatarBlock.h"

#include "Views/Common/AvatarView.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedColor.h"

#include <QLabel>
#include <QPainter>

namespace {
// The ring over the avatar: children draw over their parent, so it is a layer of its own.
class AvatarRing : public QWidget
{
public:
    explicit AvatarRing(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-avatar-border")), 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
};
} // namespace

BotAvatarBlock::BotAvatarBlock(QWidget *parent)
    : QAbstractButton(parent)
    , m_avatar(new AvatarView(this))
    , m_ring(new AvatarRing(this))
    , m_label(new QLabel(tr("Change\nAvatar"), this))
    , m_spinner(new LoadingView(QStringLiteral("loading_black"), QSize(100, 100), this))
    , m_edit(new NamedImageLabel(QStringLiteral("edit_avatar"), QSize(28, 28), this))
{
    setObjectName(QStringLiteral("avatarBlock"));
    setToolTip(tr("Change Avatar"));
    setAccessibleName(tr("Change Avatar"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(side, side);
    for (QWidget *layer : {static_cast<QWidget *>(m_avatar), m_ring, static_cast<QWidget *>(m_label),
                           static_cast<QWidget *>(m_spinner), static_cast<QWidget *>(m_edit)})
        layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_avatar->setGeometry(0, 0, side, side);
    m_avatar->setCornerRadius(side / 2.0);
    m_ring->setGeometry(0, 0, side, side);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    QFont font = m_label->font();
    font.setPixelSize(12);
    m_label->setFont(font);
    // The stand-in avatar is the same light picture in both looks: a label in the dark look's text colour
    // was white on it.
    NamedColor::setRole(m_label, QPalette::WindowText, QStringLiteral("avatar-stand-in-text"));
    m_label->setGeometry((side - 50) / 2, 0, 50, side);
    m_spinner->setGeometry(2, 2, 100, 100);
    m_spinner->hide();
    m_edit->setGeometry(side - 28, side - 28, 28, 28);
}

void BotAvatarBlock::display(const AvatarObj &avatar, bool changeLabel, bool uploading)
{
    // Loading the same avatar again would flash the stand-in image.
    const QString shown = avatar.toStored();
    if (shown != m_shown) {
        m_shown = shown;
        m_avatar->setAvatar(avatar);
    }
    m_spinner->setVisible(uploading);
    m_label->setVisible(!uploading && changeLabel);
    m_edit->raise();
}

// The layers draw everything; the button itself draws nothing.
void BotAvatarBlock::paintEvent(QPaintEvent *) {}
