/*
 * Lays out a small window-modal dialog with a close button above a centred picture, title and
 * explanation. It holds no state and does not delete itself, so whoever opens it decides about its
 * lifetime.
 */
#include "Views/Invite/InvitePendingView.h"

#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *viewStyle = R"(
InvitePendingView { background: @mac-invite-pending-bg; }
#title { color: @mac-black-white; font-size: 18px; font-weight: 600; }
#text { color: @mac-inivte-prompt; font-size: 14px; font-weight: 600; }
#close { background: transparent; border: 1px solid transparent; border-radius: 4px; }
)";
} // namespace

InvitePendingView::InvitePendingView(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InvitePendingView"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Your invitation is pending"));
    // The width is fixed while the height only has a minimum, so a longer translation of the
    // wrapped text can make the sheet taller.
    setFixedWidth(290);
    setMinimumHeight(163);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 8, 40);
    column->setSpacing(0);
    auto *close = new QPushButton;
    close->setObjectName(QStringLiteral("close"));
    close->setIcon(NamedImage::icon(QStringLiteral("mac-invite-delete")));
    close->setAccessibleName(tr("Close"));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);

    auto *body = new QVBoxLayout;
    // The uneven margins even out with the column's: 0 + 34 on the left and 8 + 26 on the right
    // both give 34, which leaves 222 of the 290 points for the centred content.
    body->setContentsMargins(34, 0, 26, 0);
    body->setSpacing(8);
    body->addWidget(new NamedImageLabel(QStringLiteral("mac-invite-pending")), 0, Qt::AlignHCenter);
    auto *title = new QLabel(tr("Your invitation is pending"));
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    body->addWidget(title);
    auto *text = new QLabel(tr("Your friend has not yet downloaded and signed in to the app."));
    text->setObjectName(QStringLiteral("text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    body->addWidget(text);
    column->addLayout(body);
}
