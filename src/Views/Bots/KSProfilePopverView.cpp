/*
 * Builds a bot's profile card once, in the constructor, and afterwards only rewrites its contents.
 * Clicks go to the view model, whose changed signal leads back to refresh(), which reads the whole
 * state again and sets text, colours and visibility. The toast, the loading image and the error
 * panel lie outside the layouts, so placeOverlays() positions them from the current geometry after
 * each refresh. paintEvent() draws the card, the coloured band and the avatar's ring beneath the
 * child widgets. The bot can go away while the card is open, so code that reads it checks isGone()
 * first.
 */
#include "Views/Bots/KSProfilePopverView.h"

#include "Views/Common/AvatarView.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Widgets/Buttons/CloseButton.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/TemplateImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int sideInset = 34;
constexpr int closeSide = 27;
// Stands in for the close row, which is a 7-point margin above a 27-point icon, so the header sits
// at nearly the same height in both kinds of card.
constexpr int closeSpaceHeight = 35;
constexpr int ringWidth = 4;
// A limit, not a fixed height: a longer prompt scrolls inside the box.
constexpr int promptBoxMaxHeight = 200;

// The selectors match the object names set in the constructor, so a name must change in both
// places. The process rule gives the caption the button's own fill colour: the text disappears
// behind the loading image but still takes its width. The 18-point radii are half the buttons'
// 36-point height.
const char *cardStyle = R"(
#signature, #prompt { color: @mac-text-subtitle; font-size: 14px; }
#promptTitle { color: @mac-chat-user; font-size: 16px; }
#divider { background: @mac-input; }
#toast { color: @mac-text-header; font-size: 10px; background: @mac-input; border-radius: 4px;
         padding: 5px 12px; }
#promptBox { background: @mac-input; border-radius: 12px; }
#promptBox QScrollArea, #promptBox QWidget#promptColumn { background: transparent; border: none; }
#edit { border: 1px solid @mac-chat-user; border-radius: 18px; background: transparent; }
#main { background: @mac-chat-user; border-radius: 18px; }
#mainText { color: white; font-size: 16px; font-weight: 600; }
#mainText[process="true"] { color: @mac-chat-user; }
)";

// Plain text keeps markup typed into a signature or prompt as literal characters. With a null
// parent, the label gets its owner when it is added to a layout.
QLabel *wrappedLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}
} // namespace

// The toast and the error panel are children of the card rather than of m_content, so they float
// over the layout and stay enabled when refresh() disables the content. Members are initialised in
// the header's order, which is why m_main is declared before m_mainText and m_loading, both of
// which take it as parent.
KSProfilePopverView::KSProfilePopverView(AIDataChatPeople *people, AIUser *user,
                                         KSProfilePopverViewModel::Host host,
                                         KSProfilePopverViewModel::Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_model(new KSProfilePopverViewModel(people, user, std::move(host), std::move(environment), this))
    , m_content(new QWidget(this))
    , m_avatarHolder(new QWidget)
    , m_avatar(new AvatarView(m_avatarHolder))
    , m_name(new QLabel)
    , m_edit(new ContentButton)
    , m_main(new ContentButton)
    , m_mainText(new QLabel(m_main))
    , m_loading(new LoadingView(QStringLiteral("loading_black"), QSize(28, 28), m_main))
    , m_signature(wrappedLabel(QStringLiteral("signature"), nullptr))
    , m_signatureSpace(new QWidget)
    , m_promptSection(new QWidget)
    , m_copy(new ContentButton)
    , m_toast(new QLabel(tr("Copy Successfully"), this))
    , m_prompt(wrappedLabel(QStringLiteral("prompt"), nullptr))
    , m_promptScroll(new QScrollArea)
    , m_error(new KSLoginErrorView(this))
{
    setObjectName(QStringLiteral("KSProfilePopverView"));
    setFixedWidth(cardWidth);
    // The card must be able to take the keyboard focus for keyPressEvent() to receive Escape.
    setFocusPolicy(Qt::StrongFocus);

    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 32);
    column->setSpacing(0);

    // The close row, or the space it would take.
    if (m_model->host().closable) {
        // The image is drawn in the name's colour as the card refreshes.
        auto *closeIcon = new QLabel;
        closeIcon->setFixedSize(closeSide, closeSide);
        // refresh() finds the icon under m_close by this name, so the two strings must stay equal.
        closeIcon->setObjectName(QStringLiteral("closeIcon"));
        m_close = new CloseButton(QStringLiteral("close"), closeIcon, QSize(closeSide, closeSide));
        auto *closeRow = new QHBoxLayout;
        closeRow->setContentsMargins(0, 7, 7, 0);
        closeRow->addStretch();
        closeRow->addWidget(m_close);
        column->addLayout(closeRow);
        connect(m_close, &ContentButton::clicked, m_model, &KSProfilePopverViewModel::close);
    } else {
        // In this case m_close stays null, and with it what closeButton() returns; in the closable
        // case m_closeSpace is the null one.
        m_closeSpace = new QWidget;
        m_closeSpace->setObjectName(QStringLiteral("closeSpace"));
        m_closeSpace->setFixedHeight(closeSpaceHeight);
        column->addWidget(m_closeSpace);
    }

    // Avatar and name block.
    m_avatarHolder->setFixedSize(avatarSide, avatarSide);
    m_avatar->setFixedSize(avatarSide, avatarSide);
    // Half the side, 52 of 104 points, turns the square into a circle.
    m_avatar->setCornerRadius(avatarSide / 2.0);
    m_avatar->setBackgroundColorName(QStringLiteral("mac-bg-light"));
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFixedHeight(32);
    // The label takes the width the row leaves it and ignores the length of its text. refresh()
    // can then shorten the name to that width without the shortened text changing the layout in
    // turn.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_edit->setObjectName(QStringLiteral("edit"));
    m_edit->setAccessibleName(tr("Edit"));
    m_edit->setFixedSize(36, 36);
    auto *editLayout = new QHBoxLayout(m_edit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addWidget(new NamedImageLabel(QStringLiteral("Vector"), QSize(16, 16)), 0, Qt::AlignCenter);
    m_main->setObjectName(QStringLiteral("main"));
    m_main->setCursor(Qt::PointingHandCursor);
    m_main->setFixedHeight(36);
    m_mainText->setObjectName(QStringLiteral("mainText"));
    m_mainText->setAlignment(Qt::AlignCenter);
    auto *mainLayout = new QHBoxLayout(m_main);
    mainLayout->setContentsMargins(24, 0, 24, 0);
    mainLayout->addWidget(m_mainText);
    // The loading image is a child of the button but not in its layout, so it adds no width and is
    // centred by hand in placeOverlays().
    m_loading->hide();

    auto *nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(20, 0, 36, 0);
    nameRow->addWidget(m_name, 1);
    auto *actionRow = new QHBoxLayout;
    // Below the 35-point close space the name spans 43 to 75 (8 of margin, 32 of height), inside
    // the 88-point band. With 29 more the buttons start at 104, below the band. Changing one of
    // these values means checking the others.
    actionRow->setContentsMargins(0, 29, 0, 0);
    actionRow->setSpacing(10);
    // The stretch keeps the buttons at the right edge, so the main button does not move when the
    // edit button is hidden.
    actionRow->addStretch();
    actionRow->addWidget(m_edit);
    actionRow->addWidget(m_main);
    auto *nameBlock = new QVBoxLayout;
    nameBlock->setContentsMargins(0, 8, 0, 0);
    nameBlock->setSpacing(0);
    nameBlock->addLayout(nameRow);
    nameBlock->addLayout(actionRow);
    nameBlock->addStretch();
    // The header keeps its own height: the pane's extra height goes below the content.
    auto *header = new QWidget;
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(sideInset, 0, sideInset, 0);
    headerRow->setSpacing(0);
    headerRow->addWidget(m_avatarHolder, 0, Qt::AlignTop);
    headerRow->addLayout(nameBlock, 1);
    column->addWidget(header);

    // Signature, or a 44-point space.
    m_signature->setContentsMargins(sideInset, 24, sideInset, 0);
    m_signature->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(m_signature);
    // The label's own top margin of 24 plus the 44-point space, 68 in all. refresh() shows either
    // this widget or the signature, not both.
    m_signatureSpace->setFixedHeight(24 + 44);
    column->addWidget(m_signatureSpace);

    // Prompt section.
    auto *promptColumn = new QVBoxLayout(m_promptSection);
    promptColumn->setContentsMargins(0, 0, 0, 0);
    promptColumn->setSpacing(0);
    auto *divider = new QWidget;
    divider->setObjectName(QStringLiteral("divider"));
    divider->setAttribute(Qt::WA_StyledBackground);
    // 500 of the card's 566 points, which leaves 33 on each side when centred.
    divider->setFixedSize(500, 1);
    promptColumn->addSpacing(20);
    promptColumn->addWidget(divider, 0, Qt::AlignHCenter);
    auto *promptTitle = new QLabel(tr("I was created with the following prompt."));
    promptTitle->setObjectName(QStringLiteral("promptTitle"));
    promptTitle->setFixedHeight(18);
    promptTitle->setContentsMargins(sideInset, 0, sideInset, 0);
    promptColumn->addSpacing(24);
    promptColumn->addWidget(promptTitle);
    m_copy->setObjectName(QStringLiteral("copy"));
    m_copy->setAccessibleName(tr("Copy"));
    auto *copyLayout = new QHBoxLayout(m_copy);
    copyLayout->setContentsMargins(0, 0, 0, 0);
    copyLayout->addWidget(new NamedImageLabel(QStringLiteral("copy_text"), QSize(20, 20)));
    auto *copyRow = new QHBoxLayout;
    copyRow->setContentsMargins(sideInset, 0, 30, 0);
    copyRow->addStretch();
    copyRow->addWidget(m_copy);
    promptColumn->addLayout(copyRow);
    auto *promptBox = new QWidget;
    promptBox->setObjectName(QStringLiteral("promptBox"));
    promptBox->setAttribute(Qt::WA_StyledBackground);
    auto *boxLayout = new QVBoxLayout(promptBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto *promptInner = new QWidget;
    // The style sheet makes this column transparent by name, so the rounded background of the box
    // shows behind the prompt.
    promptInner->setObjectName(QStringLiteral("promptColumn"));
    auto *innerLayout = new QVBoxLayout(promptInner);
    innerLayout->setContentsMargins(17, 12, 14, 12 + 10);
    innerLayout->addWidget(m_prompt);
    // Keeps a short prompt at the top of the box.
    innerLayout->addStretch();
    m_prompt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_promptScroll->setWidget(promptInner);
    // The column follows the width of the viewport, so the prompt wraps there. With the horizontal
    // bar off, text that did not wrap could not be reached.
    m_promptScroll->setWidgetResizable(true);
    m_promptScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_promptScroll->setFrameShape(QFrame::NoFrame);
    m_promptScroll->setMaximumHeight(promptBoxMaxHeight);
    boxLayout->addWidget(m_promptScroll);
    auto *boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(sideInset, 5, sideInset, 39);
    boxRow->addWidget(promptBox);
    promptColumn->addLayout(boxRow);
    column->addWidget(m_promptSection);
    column->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);

    m_toast->setObjectName(QStringLiteral("toast"));
    m_toast->setAttribute(Qt::WA_StyledBackground);
    // The toast appears just above the copy button and must not catch clicks meant for what lies
    // under it.
    m_toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toast->adjustSize();
    m_toast->hide();
    m_error->setFixedSize(340, 200);
    m_error->hide();

    // Applied once the widgets have their object names, which the selectors rely on.
    ThemedStyleSheet::apply(this, QString::fromLatin1(cardStyle));
    // paintEvent() fills the card itself, so the style sheet is not to draw a background for it.
    setAttribute(Qt::WA_StyledBackground, false);

    connect(m_edit, &ContentButton::clicked, m_model, &KSProfilePopverViewModel::edit);
    connect(m_main, &ContentButton::clicked, m_model, &KSProfilePopverViewModel::chatOrAdd);
    // The model hands over the text and the view writes it to the clipboard. The toast is not
    // shown here: it appears when refresh() finds showCopySuccessfully() set.
    connect(m_copy, &ContentButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_model->copyPrompt()); });
    connect(m_error, &KSLoginErrorView::closeRequested, m_model, &KSProfilePopverViewModel::dismissError);
    connect(m_model, &KSProfilePopverViewModel::changed, this, &KSProfilePopverView::refresh);
    connect(m_model, &KSProfilePopverViewModel::showViewChanged, this, &KSProfilePopverView::showViewChanged);
    // The first fill runs before the layout has given the widgets their final sizes; resizeEvent()
    // repeats it once the card has them.
    refresh();
}

// Sets every changing part again instead of tracking what changed, so it can be called at any time
// and in any state of the bot.
void KSProfilePopverView::refresh()
{
    AIDataChatPeople *bot = m_model->people();
    // The bot pointer may be followed only when this is false. Each use below puts null, an empty
    // string or no avatar in its place.
    const bool gone = m_model->isGone();
    // Only the picture is hidden. Its holder keeps its size, so the header does not shift and
    // paintEvent() can still take the ring's place from it.
    m_avatar->setVisible(!m_model->peopleDelete());
    m_avatar->setAvatar(gone ? std::nullopt : bot->avatar());

    const QString nameColor = KSProfilePopverViewModel::nameColorName(gone ? nullptr : bot);
    QFont nameFont = font();
    nameFont.setPixelSize(KSProfilePopverViewModel::nameFontSize(gone ? nullptr : bot));
    nameFont.setWeight(QFont::DemiBold);
    m_name->setFont(nameFont);
    QPalette namePalette = m_name->palette();
    namePalette.setColor(QPalette::WindowText, AppPalette::color(nameColor));
    m_name->setPalette(namePalette);
    const QString name = KSProfilePopverViewModel::displayName(gone ? nullptr : bot);
    // Measured with the font set above, so the font must come first. The width is the label's
    // current one, which is why a resize has to run this again; the tooltip keeps the full name.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, std::max(0, m_name->width())));
    m_name->setToolTip(name);
    if (m_close) {
        auto *icon = m_close->findChild<QLabel *>(QStringLiteral("closeIcon"));
        const QSize side(closeSide, closeSide);
        const qreal ratio = devicePixelRatioF();
        const QImage tinted = TemplateImage::tinted(NamedImage::pixmap(QStringLiteral("x"), side, ratio).toImage(),
                                                    AppPalette::color(nameColor), side, ratio);
        QPixmap pixmap = QPixmap::fromImage(tinted);
        // Tells Qt how many pixels make a point: at a ratio of 2, an image 54 pixels wide is drawn
        // 27 points wide.
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        icon->setPixmap(pixmap);
    }

    const QString signature = gone ? QString() : bot->signature();
    // Tests the stored value for null, not the text for emptiness, to choose between the label and
    // the space.
    const bool hasSignature = !gone && !bot->value(QStringLiteral("signature")).isNull();
    m_signature->setText(signature);
    m_signature->setVisible(hasSignature);
    m_signatureSpace->setVisible(!hasSignature);

    m_promptSection->setVisible(m_model->showsPrompt());
    m_prompt->setText(m_model->promptText());
    m_edit->setVisible(!gone && m_model->showsEditButton());
    m_mainText->setText(m_model->mainButtonText());
    m_main->setAccessibleName(m_mainText->text());
    m_mainText->setProperty("process", m_model->isProcess());
    // Qt does not evaluate property selectors again when a property changes. Polishing anew
    // applies the process colour, and it comes before the width is measured because the style also
    // sets the font.
    m_mainText->style()->unpolish(m_mainText);
    m_mainText->style()->polish(m_mainText);
    // The style sheet's font decides the width the text needs.
    m_mainText->setMinimumWidth(m_mainText->fontMetrics().horizontalAdvance(m_mainText->text()) + 2);
    m_loading->setVisible(m_model->isProcess());
    m_toast->setVisible(m_model->showCopySuccessfully());
    // Blocks the card's buttons while the error panel is up. The panel is a sibling of the
    // content, so it can still be closed.
    m_content->setEnabled(!m_model->showProcessError());
    m_error->setMessage(m_model->processError());
    m_error->setVisible(m_model->showProcessError());
    if (m_error->isVisible())
        m_error->raise();
    // Comes after the texts and visibility are set, since the toast and the loading image are
    // placed by the sizes of other widgets.
    placeOverlays();
    // The band and the ring are painted by the card itself, so a change of the bot's colour needs
    // a repaint of its own.
    update();
}

// The loading image is placed in the main button's coordinates, the toast and the error panel in
// the card's.
void KSProfilePopverView::placeOverlays()
{
    m_loading->move((m_main->width() - m_loading->width()) / 2, (m_main->height() - m_loading->height()) / 2);
    m_toast->adjustSize();
    const QPoint copyCentre = m_copy->mapTo(this, m_copy->rect().center());
    // Centred over the button, but inside the card.
    const int toastX = std::clamp(copyCentre.x() - m_toast->width() / 2, 0, std::max(0, width() - m_toast->width() - 8));
    m_toast->move(toastX, copyCentre.y() - m_toast->height() / 2 - 26);
    m_toast->raise();
    m_error->move((width() - m_error->width()) / 2, (height() - m_error->height()) / 2);
}

// Child widgets are painted afterwards and lie on top of all this.
void KSProfilePopverView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 10, 10);
    // Clips the band as well, so the card's top corners stay round.
    painter.setClipPath(card);
    painter.fillRect(rect(), AppPalette::color(QStringLiteral("mac-bg-2")));
    AIDataChatPeople *bot = m_model->isGone() ? nullptr : m_model->people();
    const QColor band = AppPalette::color(KSProfilePopverViewModel::backgroundColorName(bot));
    painter.fillRect(QRect(0, 0, width(), headerHeight), band);
    const QRectF avatar(m_avatarHolder->mapTo(this, QPoint(0, 0)), m_avatarHolder->size());
    // The pen is centred on the avatar's edge, so 2 of its 4 points lie outside it. In the band's
    // own colour the ring shows only where the avatar reaches below the band.
    painter.setPen(QPen(band, ringWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(avatar);
}

// appear() runs on the first show only; hiding the card and showing it again does not repeat it.
void KSProfilePopverView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_appeared) {
        m_appeared = true;
        m_model->appear();
    }
}

// The shortened name and the floating widgets depend on the new size.
void KSProfilePopverView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

// In a card that cannot be closed, Escape goes to the base class like other keys, which leaves it
// to the parent widgets.
void KSProfilePopverView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_model->host().closable) {
        m_model->close();
        return;
    }
    QWidget::keyPressEvent(event);
}
