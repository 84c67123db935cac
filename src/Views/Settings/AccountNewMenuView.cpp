/*
 * Builds the account card once from the user it is given: the constructor stacks the avatar row,
 * an invitation row where one applies, and a last row with either the sign-out or the sign-in
 * button. Clicks go straight to the model, and nothing here reads the user again afterwards. The
 * widget is larger than the card it shows: paintEvent draws the rounded card inside outerMargin,
 * and the shadow uses the strip around it.
 */
#include "Views/Settings/AccountNewMenuView.h"

#include "Models/Settings/AccountMenuModel.h"
#include "Models/Settings/AccountSummary.h"
#include "Store/Entities/AIUser.h"
#include "Views/Common/AvatarView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/OnLookChange.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The pill buttons are at least twice their corner radius high: a style sheet draws no rounding at all on a
// button lower than that (the guest's "Sign in" showed as a bare rectangle).
const char *viewStyle = R"(
#menuName { color: @mac-text-light; font-size: 14px; font-weight: 500; }
#menuContact { color: @mac-text-subtitle; font-size: 12px; }
#menuInviteRow { background: @mac-bg-popup-1; border-radius: 6px; }
#menuInviteText { color: @mac-text-light; font-size: 14px; }
#menuInvite { color: @mac-main-default; background: @mac-main-bg; border: 1px solid @mac-main-stroke;
              border-radius: 13px; font-size: 14px; padding: 4px 20px; min-height: 18px; }
#menuInvite:hover { background: @mac-main-bg3; }
#menuSignOut { color: @mac-text-light; background: transparent; border: none; font-size: 14px; padding: 0; }
#menuSignIn { color: @mac-text-userchat; background: @mac-main-default; border: none; border-radius: 15px;
              font-size: 14px; padding: 6px 20px; min-height: 18px; }
)";

// Plain text format keeps a user's name or address that happens to contain markup from being
// rendered as rich text.
QLabel *label(const QString &name, const QString &text)
{
    auto *line = new QLabel(text);
    line->setObjectName(name);
    line->setTextFormat(Qt::PlainText);
    return line;
}

// With auto-default off, Return in a surrounding dialog does not press one of these buttons by
// accident.
QPushButton *button(const QString &name, const QString &text)
{
    auto *control = new QPushButton(text);
    control->setObjectName(name);
    control->setCursor(Qt::PointingHandCursor);
    control->setAutoDefault(false);
    return control;
}
} // namespace

// A null user is allowed and gives the avatar no picture. Buttons that do not apply are not
// created, so their accessors return null and callers must test them.
AccountNewMenuView::AccountNewMenuView(AccountMenuModel &model, AIUser *user, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AccountNewMenuView"));
    // Without this the margin and the area outside the rounded corners would be filled with the
    // window's background instead of showing what lies behind.
    setAttribute(Qt::WA_TranslucentBackground);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    const AccountSummary summary = AccountSummary::of(user);

    auto *column = new QVBoxLayout(this);
    // The layout covers the whole widget, not just the card, so outerMargin is added on each side.
    // The extra 8 at the bottom lies inside the card, below the last row.
    column->setContentsMargins(outerMargin, outerMargin, outerMargin, outerMargin + 8);
    column->setSpacing(4);

    auto *userRow = new QHBoxLayout;
    userRow->setContentsMargins(16, 8, 16, 8);
    userRow->setSpacing(8);
    auto *avatar = new AvatarView;
    avatar->setFixedSize(32, 32);
    avatar->setCornerRadius(16);
    avatar->setAvatar(user ? user->avatar() : std::nullopt);
    userRow->addWidget(avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(QStringLiteral("menuName"), summary.name));
    if (summary.contact)
        texts->addWidget(label(QStringLiteral("menuContact"), *summary.contact));
    userRow->addLayout(texts);
    userRow->addStretch();
    column->addLayout(userRow);

    if (summary.isAccount && model.offersInvite()) {
        auto *inviteRow = new QWidget;
        inviteRow->setObjectName(QStringLiteral("menuInviteRow"));
        // A plain QWidget paints its style sheet background only with this attribute; without it
        // the row would have no coloured box.
        inviteRow->setAttribute(Qt::WA_StyledBackground);
        auto *line = new QHBoxLayout(inviteRow);
        line->setContentsMargins(12, 12, 12, 12);
        QLabel *inviteText = label(QStringLiteral("menuInviteText"), tr("Invite friends & earn rewards"));
        // A text wider than the row beside its button wraps rather than being cut off.
        inviteText->setWordWrap(true);
        line->addWidget(inviteText, 1);
        line->addStretch();
        m_invite = button(QStringLiteral("menuInvite"), tr("Invite"));
        line->addWidget(m_invite);
        // The 8 point inset sits in a wrapping layout because margins on the row's own layout fall
        // inside its background and would not move the box away from the card's edges.
        auto *inset = new QHBoxLayout;
        inset->setContentsMargins(8, 0, 8, 0);
        inset->addWidget(inviteRow);
        column->addLayout(inset);
        connect(m_invite, &QPushButton::clicked, &model, &AccountMenuModel::invite);
    }

    auto *signRow = new QHBoxLayout;
    // One of the two branches runs, so one of m_signOut and m_signIn is set and the other stays
    // null.
    if (summary.isAccount) {
        signRow->setContentsMargins(12, 8, 12, 8);
        m_signOut = button(QStringLiteral("menuSignOut"), tr("Sign out"));
        m_signOut->setIcon(NamedImage::icon(QStringLiteral("orbel_sign_out")));
        m_signOut->setIconSize({16, 16});
        signRow->addWidget(m_signOut);
        signRow->addStretch();
        connect(m_signOut, &QPushButton::clicked, &model, &AccountMenuModel::signOut);
    } else {
        signRow->setContentsMargins(12, 16, 12, 16);
        m_signIn = button(QStringLiteral("menuSignIn"), tr("Sign in"));
        signRow->addStretch();
        signRow->addWidget(m_signIn);
        signRow->addStretch();
        connect(m_signIn, &QPushButton::clicked, &model, &AccountMenuModel::signIn);
    }
    column->addLayout(signRow);

    // The card's width plus the margin on both sides: 320 + 2 * 6 = 332.
    setFixedWidth(cardWidth + 2 * outerMargin);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    // The blur radius equals outerMargin and the offset is zero, so the shadow spreads evenly into
    // the strip around the card. Change the two numbers together.
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 84));
    setGraphicsEffect(shadow);
    // The card's colours are looked up in paintEvent, not in the style sheet, so a change of look
    // needs a repaint to reach them.
    OnLookChange::follow(this, [this] { update(); });
}

int AccountNewMenuView::borderWidth()
{
    return AppPalette::isDark() ? 1 : 0;
}

void AccountNewMenuView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Undoes the margin added to the fixed width: at 332 wide the card runs from x = 6 to x = 326.
    const QRectF card = QRectF(rect()).adjusted(outerMargin, outerMargin, -outerMargin, -outerMargin);
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    painter.fillPath(shape, AppPalette::color(QStringLiteral("mac-bg-3")));
    // The test for zero matters: Qt draws a pen of width 0 as a one-pixel line, so the light look
    // would get a border if the pen were set regardless.
    if (const int width = borderWidth()) {
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-stroke-2")), width));
        painter.drawPath(shape);
    }
}
