/*
 * Builds a fixed-width card with a title, a text and two buttons, and keeps at most one visible by
 * looking it up under its identifier. The static show() either brings the found card forward or
 * creates, sizes, centres and shows a new one, in that order. It hands out no pointer: a card
 * deletes itself on closing, and both buttons and Esc end in close().
 */
#include "Views/Settings/RatingRequestCard.h"

#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/CenterWindowOnMouseScreen.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *viewStyle = R"(
#RatingRequestCard { background: @mac-bg-1; }
#ratingTitle { color: @mac-text-header; font-size: 16px; font-weight: bold; }
#ratingText { color: @mac-text-subtitle; font-size: 13px; }
#ratingRate { color: @mac-text-userchat; background: @mac-main-default; border: none; border-radius: 6px;
              padding: 6px 16px; font-size: 13px; }
#ratingLater { color: @mac-text-header; background: @setting-ct-btn-bg; border: none; border-radius: 6px;
               padding: 6px 16px; font-size: 13px; }
)";
} // namespace

RatingRequestCard::RatingRequestCard(const QUrl &reviewPage, std::function<void(const QUrl &)> openUrl)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // existingWindow() searches with this same identifier; if the two differed, each request would
    // open another card.
    setObjectName(QLatin1String(windowIdentifier));
    setAttribute(Qt::WA_DeleteOnClose);
    // A QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(tr("Rate Orbel"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);
    auto *title = new QLabel(tr("Enjoying Orbel?"));
    title->setObjectName(QStringLiteral("ratingTitle"));
    column->addWidget(title);
    auto *text = new QLabel(tr("A rating helps others find Orbel. It takes a moment."));
    text->setObjectName(QStringLiteral("ratingText"));
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *later = new QPushButton(tr("Not now"));
    later->setObjectName(QStringLiteral("ratingLater"));
    auto *rate = new QPushButton(tr("Rate Orbel"));
    rate->setObjectName(QStringLiteral("ratingRate"));
    rate->setDefault(true);
    buttons->addWidget(later);
    buttons->addWidget(rate);
    column->addLayout(buttons);
    connect(later, &QPushButton::clicked, this, &QWidget::close);
    // The URL and the function are captured by copy, because the click comes long after the
    // constructor's references have ended. With an empty function the card just closes.
    connect(rate, &QPushButton::clicked, this, [this, reviewPage, openUrl] {
        if (openUrl)
            openUrl(reviewPage);
        close();
    });
    setFixedWidth(340);
    rate->setFocus();
}

void RatingRequestCard::show(const QUrl &reviewPage, std::function<void(const QUrl &)> openUrl)
{
    if (QWidget *open = existingWindow()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *card = new RatingRequestCard(reviewPage, std::move(openUrl));
    // The height must be settled before centring, which works from the card's size.
    card->adjustSize();
    centerWindowOnMouseScreen(card);
    // Qualified because the static show() hides the inherited one.
    card->QWidget::show();
    card->raise();
    card->activateWindow();
}

QWidget *RatingRequestCard::existingWindow()
{
    return TopLevelWindow::named(QLatin1String(windowIdentifier), TopLevelWindow::Shown::visible);
}

void RatingRequestCard::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget does not close on Esc as a QDialog does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
