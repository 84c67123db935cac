/*
 * Builds the account page once and then keeps it in step with two separate sources. The user
 * record drives the texts and the visibility of the rows through refresh(), while the page model
 * drives the two modal sheets through followModel(). Buttons change nothing here themselves: they
 * call the model, whose changed signal brings the result back. A sheet closed from its own side is
 * reported to the model, so that both agree again.
 */
#include "Views/Settings/KSSettingNewAccountView.h"

#include "Models/Settings/AccountPageModel.h"
#include "Models/Settings/AccountSummary.h"
#include "Store/Entities/AIUser.h"
#include "Views/Common/AvatarView.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/KSAlertView.h"
#include "Widgets/Modifiers/ModalViewContainer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Rules are matched by object name, so a widget renamed in the constructor loses its look. The @
// words are not Qt style sheet syntax and need ThemedStyleSheet to replace them. The last rule
// clears the scroll area and its inner widget, which would otherwise paint their own background.
const char *viewStyle = R"(
#accountHeader { background: @mac-bg-3; }
#accountTitle { color: @mac-text-header; font-size: 14px; font-weight: 500; }
#accountCard { background: @mac-bg-3; border-radius: 8px; }
#accountName { color: @mac-text-light; font-size: 14px; font-weight: 500; }
#accountContact { color: @mac-text-subtitle; font-size: 12px; }
#accountSignIn { color: @mac-text-userchat; background: @mac-main-default; font-size: 14px; font-weight: 500;
                 border: none; border-radius: 6px; padding: 6px 16px; }
#accountInviteRow { background: @mac-bg-2; border-radius: 4px; }
#accountInviteText { color: @mac-text-light; font-size: 12px; }
#accountInvite { color: @mac-main-default; background: transparent; font-size: 12px; font-weight: 500; border: none; }
#accountSignOut { color: @mac-text-header; background: @mac-bg-b1; font-size: 14px; border: none;
                  border-radius: 6px; padding: 6px 12px; }
#accountDelete { color: @delete; background: transparent; font-size: 10px; border: none; }
QScrollArea, QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; border: none; }
)";

QLabel *label(const QString &name, const QString &text = {})
{
    auto *line = new QLabel(text);
    line->setObjectName(name);
    // Names and contacts come from the user record: as plain text, a name such as "<b>A</b>" shows
    // its characters instead of turning bold.
    line->setTextFormat(Qt::PlainText);
    return line;
}

QPushButton *button(const QString &name, const QString &text)
{
    auto *control = new QPushButton(text);
    control->setObjectName(name);
    control->setCursor(Qt::PointingHandCursor);
    // Inside a dialog an auto-default button would react to Enter; these act on a deliberate click
    // or key press on the button itself.
    control->setAutoDefault(false);
    return control;
}

QWidget *styled(const QString &name)
{
    auto *widget = new QWidget;
    widget->setObjectName(name);
    // Makes the widget paint the background that the style sheet gives its name, rounded corners
    // included.
    widget->setAttribute(Qt::WA_StyledBackground);
    return widget;
}

// Both sheets share the centring and the mask colour, which is looked up once, here. They differ
// only in the function that creates their content.
ModalViewContainer *sheet(QWidget *covered, std::function<QWidget *()> content)
{
    auto *container =
        new ModalViewContainer(covered, false, Qt::AlignCenter,
                               AppPalette::color(QStringLiteral("modal-mask")), std::move(content), false);
    return container;
}
} // namespace

// The member widgets start without a parent and get one when their layout is installed on the
// page, so each must end up in a layout. The rows are widgets rather than bare layouts because
// refresh() hides them whole: a hidden widget also gives up its spacing in the card.
KSSettingNewAccountView::KSSettingNewAccountView(AccountPageModel &model, AIUser *user, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_avatar(new AvatarView)
    , m_name(label(QStringLiteral("accountName")))
    , m_contact(label(QStringLiteral("accountContact")))
    , m_signInRow(new QWidget)
    , m_signIn(button(QStringLiteral("accountSignIn"), tr("Sign in")))
    , m_inviteRow(styled(QStringLiteral("accountInviteRow")))
    , m_invite(button(QStringLiteral("accountInvite"), tr("Invite now")))
    , m_signOutRow(new QWidget)
    , m_signOut(button(QStringLiteral("accountSignOut"), tr("Sign out")))
    , m_delete(button(QStringLiteral("accountDelete"), tr("Delete Account")))
{
    setObjectName(QStringLiteral("KSSettingNewAccountView"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);

    QWidget *header = styled(QStringLiteral("accountHeader"));
    header->setFixedHeight(38);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 0, 0);
    headerRow->addWidget(label(QStringLiteral("accountTitle"), tr("Account")));
    headerRow->addStretch();
    column->addWidget(header);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *inner = new QWidget;
    auto *innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(19, 20, 21, 12);
    innerColumn->setSpacing(0);

    QWidget *card = styled(QStringLiteral("accountCard"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(12, 12, 12, 12);
    cardColumn->setSpacing(12);

    auto *userRow = new QHBoxLayout;
    userRow->setContentsMargins(8, 8, 8, 8);
    userRow->setSpacing(8);
    m_avatar->setFixedSize(32, 32);
    // Half of the 32 point side, which makes the square avatar a circle.
    m_avatar->setCornerRadius(16);
    userRow->addWidget(m_avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_name);
    texts->addWidget(m_contact);
    userRow->addLayout(texts);
    userRow->addStretch();
    cardColumn->addLayout(userRow);

    auto *signInLine = new QHBoxLayout(m_signInRow);
    signInLine->setContentsMargins(0, 0, 0, 0);
    signInLine->addStretch();
    signInLine->addWidget(m_signIn);
    cardColumn->addWidget(m_signInRow);

    auto *inviteLine = new QHBoxLayout(m_inviteRow);
    inviteLine->setContentsMargins(12, 8, 12, 8);
    // The gift is part of the sentence's text.
    inviteLine->addWidget(label(QStringLiteral("accountInviteText"),
                                tr("\U0001F381 Invite friends to earn extra free queries.")));
    inviteLine->addStretch();
    inviteLine->addWidget(m_invite);
    cardColumn->addWidget(m_inviteRow);

    auto *signOutLine = new QHBoxLayout(m_signOutRow);
    signOutLine->setContentsMargins(0, 0, 0, 0);
    signOutLine->addStretch();
    m_signOut->setIcon(NamedImage::icon(QStringLiteral("orbel_sign_out")));
    m_signOut->setIconSize({16, 16});
    signOutLine->addWidget(m_signOut);
    cardColumn->addWidget(m_signOutRow);

    innerColumn->addWidget(card);
    innerColumn->addSpacing(20);
    innerColumn->addWidget(m_delete, 0, Qt::AlignHCenter);
    innerColumn->addStretch();
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    // The buttons speak to the model only and never close the sheet directly. It goes down when
    // followModel() finds that confirming() has turned false.
    m_confirmation = sheet(this, [this] {
        auto *alert = new KSAlertView(
            QStringLiteral("limit"),
            tr("Deleting your account will erase all associated data permanently and this cannot be undone."),
            std::nullopt, tr("Cancel"), tr("Delete account"), [this] { m_model.cancelDelete(); },
            [this] { m_model.confirmDelete(); });
        // Pins the alert to its preferred size, so that the surrounding layout can neither stretch
        // nor squeeze it.
        alert->setFixedSize(alert->sizeHint());
        return alert;
    });
    m_confirmation->setObjectName(QStringLiteral("accountDeleteConfirmation"));
    // This notice has no button titles and no button actions; its single callback dismisses the
    // error in the model.
    m_errorNotice = sheet(this, [this] {
        auto *alert =
            new KSAlertView(QStringLiteral("error"), tr("Failed to delete, please try again"), std::nullopt,
                            std::nullopt, std::nullopt, {}, {}, [this] { m_model.dismissError(); });
        alert->setFixedSize(alert->sizeHint());
        return alert;
    });
    m_errorNotice->setObjectName(QStringLiteral("accountDeleteError"));
    // A click on the mask or Esc closes a sheet: the model hears it as a cancel or a dismissal.
    connect(m_confirmation, &ModalViewContainer::isPresentedChanged, this, [this](bool presented) {
        // The signal also arrives when followModel() closes the sheet. After a confirmed deletion,
        // for example, confirming() is already false by then, so no cancel is sent; only a close
        // that the model does not know of yet counts as one.
        if (!presented && m_model.confirming())
            m_model.cancelDelete();
    });
    connect(m_errorNotice, &ModalViewContainer::isPresentedChanged, this, [this](bool presented) {
        // The same guard for the notice: a dismissal that began in the model is not sent back to
        // it.
        if (!presented && m_model.showsError())
            m_model.dismissError();
    });

    connect(m_signIn, &QPushButton::clicked, &m_model, &AccountPageModel::signIn);
    connect(m_invite, &QPushButton::clicked, &m_model, &AccountPageModel::invite);
    connect(m_signOut, &QPushButton::clicked, &m_model, &AccountPageModel::signOut);
    connect(m_delete, &QPushButton::clicked, &m_model, &AccountPageModel::askToDelete);
    connect(&m_model, &AccountPageModel::changed, this, &KSSettingNewAccountView::followModel);
    // Comes last because it fills the widgets for the first time, and draws the page even when the
    // user is null.
    setUser(user);
}

// Swaps the watched record. The old connection has to go first, or changes to the previous user
// would keep redrawing this page. Disconnecting an empty or already broken connection does
// nothing, so the first call and repeated null users need no special case.
void KSSettingNewAccountView::setUser(AIUser *user)
{
    disconnect(m_userConnection);
    m_user = user;
    if (user)
        m_userConnection =
            connect(user, &ManagedObject::propertyChanged, this, &KSSettingNewAccountView::refresh);
    refresh();
}

// Redraws everything that depends on the user, from scratch. The sign-in row and the account rows
// exclude each other: with isAccount false only "Sign in" shows, with isAccount true "Sign out"
// and "Delete Account" do, and the invitation also needs offersInvite(). m_user turns null by
// itself when the record is destroyed, and the page then has no avatar.
void KSSettingNewAccountView::refresh()
{
    const AccountSummary summary = AccountSummary::of(m_user);
    m_name->setText(summary.name);
    m_contact->setText(summary.contact.value_or(QString()));
    // Without a contact the label is hidden, not just emptied, so it takes no line under the name.
    m_contact->setVisible(summary.contact.has_value());
    m_avatar->setAvatar(m_user ? m_user->avatar() : std::nullopt);
    m_signInRow->setVisible(!summary.isAccount);
    m_inviteRow->setVisible(summary.isAccount && m_model.offersInvite());
    m_signOutRow->setVisible(summary.isAccount);
    m_delete->setVisible(summary.isAccount);
}

// Brings each sheet to the state the model holds. The comparison ends the round trip: after a
// click on the mask the sheet is already closed, so when the model then announces its cancel, both
// sides are false and nothing is set again.
void KSSettingNewAccountView::followModel()
{
    if (m_confirmation->isPresented() != m_model.confirming())
        m_confirmation->setIsPresented(m_model.confirming());
    if (m_errorNotice->isPresented() != m_model.showsError())
        m_errorNotice->setIsPresented(m_model.showsError());
}
