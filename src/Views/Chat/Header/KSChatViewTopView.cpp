/*
 * Shows the current partner's avatar and name with two chat buttons, and opens a bot's profile and
 * editor as sheets. Clicks go to the view model, and its signals come back to refresh the partner
 * or to move a sheet through followSheet. The sheet state lives in the model's flags: a click or
 * callback changes a flag, the flag's signal opens or closes the sheet, and a destroyed sheet sets
 * its flag back to false. The sheets' contents come from the factories in sheets(), which all
 * instances share.
 */
#include "Views/Chat/Header/KSChatViewTopView.h"

#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIUser.h"
#include "Views/Chat/Header/ChatHeaderIconButton.h"
#include "Views/Common/AvatarView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/WindowSheet.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace {
constexpr int kSideInset = 36;
constexpr int kTrailingSpacing = 10;
const QString kGroupAvatar = QStringLiteral("logo-groupchat");
} // namespace

// One set for the whole program, looked up each time a flag changes, so factories registered after
// a view was built still take effect.
KSChatViewTopView::Sheets &KSChatViewTopView::sheets()
{
    static Sheets registered;
    return registered;
}

KSChatViewTopView::KSChatViewTopView(AIDataContact *contact, AIDataChatSession *session, AIUser *user,
                                     ChatRightData *chatRightData, UserDefaultHelper &defaults,
                                     QWidget *parent)
    : QWidget(parent)
    , m_model(new KSChatViewTopViewModel(contact, session, chatRightData, defaults, this))
    , m_user(user)
    , m_avatarButton(new ContentButton(this))
    , m_avatar(new AvatarView(m_avatarButton))
    , m_name(new QLabel(this))
    , m_newChat(ChatHeaderIconButton::makeNewChatButton(this))
    , m_history(new ChatHeaderIconButton(QStringLiteral("mac-side-history"),
                                         QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "History")), this,
                                         std::nullopt, KSParameter::Alignment::bottom))
{
    setObjectName(QStringLiteral("KSChatViewTopView"));
    m_avatarButton->setObjectName(QStringLiteral("avatar"));
    m_avatarButton->setFixedSize(avatarSide, avatarSide);
    m_avatarButton->setAttribute(Qt::WA_StyledBackground);
    m_avatar->setFixedSize(avatarSide, avatarSide);
    // A circle: the avatar's square corners are cut away.
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, avatarSide, avatarSide));
    m_avatarButton->setMask(QRegion(circle.toFillPolygon().toPolygon()));
    m_avatarButton->setAccessibleName(tr("Profile"));
    m_name->setObjectName(QStringLiteral("name"));
    // Names are shown literally; the label's automatic format detection could render markup in
    // one.
    m_name->setTextFormat(Qt::PlainText);
    // Ignored keeps the text's width out of the layout. Otherwise the shortened text would
    // influence the label's width, which elideName reads to shorten the text.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->installEventFilter(this);
    auto *line = new QWidget(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(this, QStringLiteral("#avatar { background: @mac-botAvatar-bg; }\n"
                                                 "#name { color: @mac-text-header; font-size: 20px; "
                                                 "font-weight: bold; }\n"
                                                 "#line { background: @mac-stroke-1; }"));

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(kSideInset, 0, kSideInset, 0);
    auto *leading = new QHBoxLayout;
    leading->addWidget(m_avatarButton);
    leading->addWidget(m_name, 1);
    bar->addLayout(leading, 1);
    auto *trailing = new QHBoxLayout;
    trailing->setSpacing(kTrailingSpacing);
    trailing->addWidget(m_newChat);
    trailing->addWidget(m_history);
    bar->addLayout(trailing);
    auto *barWidget = new QWidget(this);
    barWidget->setFixedHeight(barHeight);
    // Setting the layout moves the avatar, name and buttons from this view into barWidget as its
    // children.
    barWidget->setLayout(bar);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(barWidget);
    column->addWidget(line);

    refreshContact();
    m_newChat->setEnabled(m_model->newChatEnabled());
    connect(m_avatarButton, &ContentButton::clicked, m_model, &KSChatViewTopViewModel::toggleProfile);
    connect(m_newChat, &ContentButton::clicked, m_model, &KSChatViewTopViewModel::newChat);
    connect(m_history, &ChatHeaderIconButton::clicked, m_model, &KSChatViewTopViewModel::showHistory);
    connect(m_model, &KSChatViewTopViewModel::newChatEnabledChanged, m_newChat, &ContentButton::setEnabled);
    connect(m_model, &KSChatViewTopViewModel::contactChanged, this, &KSChatViewTopView::refreshContact);
    connect(m_model, &KSChatViewTopViewModel::showProfilePopverViewChanged, this, [this](bool shown) {
        // A partner that is not a bot, or a factory not yet registered, counts as not shown below,
        // so followSheet is not given an empty function to call.
        auto *bot = dynamic_cast<AIDataChatPeople *>(m_model->contact());
        const auto &make = sheets().profile;
        followSheet(
            m_profileSheet, shown && bot && make,
            [this, bot, make](QWidget *sheet) {
                return make(
                    bot, m_user, [this] { m_model->setShowEditRobot(true); },
                    [this] { m_model->setShowProfilePopverView(false); }, sheet);
            },
            [this] { m_model->setShowProfilePopverView(false); });
    });
    connect(m_model, &KSChatViewTopViewModel::showEditRobotChanged, this, [this](bool shown) {
        auto *bot = dynamic_cast<AIDataChatPeople *>(m_model->contact());
        const auto &make = sheets().editor;
        followSheet(
            m_editorSheet, shown && bot && make,
            [this, bot, make](QWidget *sheet) {
                return make(
                    bot, m_user, [this] { m_model->setShowEditRobot(false); }, sheet);
            },
            [this] { m_model->setShowEditRobot(false); });
    });
}

// Left to QWidget's own teardown, the children would go in creation order, the model first, and a
// sheet's destroyed signal would then call into a deleted model.
KSChatViewTopView::~KSChatViewTopView()
{
    // The sheets go while the model they report to still exists.
    delete m_editorSheet;
    delete m_profileSheet;
}

// A null partner fails the cast as well, so it gets the group avatar and an empty name.
void KSChatViewTopView::refreshContact()
{
    AIDataContact *contact = m_model->contact();
    if (auto *bot = dynamic_cast<AIDataChatPeople *>(contact))
        m_avatar->setAvatar(bot->avatar());
    else
        m_avatar->setAvatar(AvatarObj::name(kGroupAvatar));
    elideName();
}

// Shortens the model's full name each time, not the label's text, so a label that grows again gets
// its letters back. The tooltip keeps the whole name.
void KSChatViewTopView::elideName()
{
    const QString name = m_model->contact() ? m_model->contact()->name() : QString();
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, std::max(0, m_name->width())));
    m_name->setToolTip(name);
}

// The label's width follows the layout, so each of its resizes shortens the name anew. Returning
// the base result lets the label still handle the event itself.
bool KSChatViewTopView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_name && event->type() == QEvent::Resize)
        elideName();
    return QWidget::eventFilter(watched, event);
}

// Brings one sheet in line with its flag and may be called again for the same state: a second true
// leaves the open sheet alone, and a false without a sheet does nothing. make runs at once, and
// only when a sheet is built; closed is kept until that sheet is destroyed.
void KSChatViewTopView::followSheet(QPointer<QDialog> &sheet, bool shown,
                                    const std::function<QWidget *(QWidget *)> &make,
                                    const std::function<void()> &closed)
{
    if (!shown) {
        if (sheet)
            sheet->close();
        return;
    }
    if (sheet)
        return;
    auto *dialog = new WindowSheet(this);
    dialog->setContent(make(dialog));
    // However it closes (its own close, Escape), the flag follows.
    connect(dialog, &QObject::destroyed, this, closed);
    // The QPointer is already null when destroyed is sent, so closed can lead back here with false
    // and find no sheet to close again.
    sheet = dialog;
    dialog->show();
}
