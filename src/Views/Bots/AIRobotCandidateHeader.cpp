/*
 * Lays the icon and the title in one row of fixed height, coloured through their object names.
 */
#include "Views/Bots/AIRobotCandidateHeader.h"

#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>

AIRobotCandidateHeader::AIRobotCandidateHeader(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(60);
    auto *icon = new NamedImageLabel(QStringLiteral("ic_discover"), QSize(18, 18));
    icon->setObjectName(QStringLiteral("discoverIcon"));
    // The 18-point image sits centred in a 30-point square, 6 free on each side; the rule's radius
    // of 15, half the side, makes the badge a circle.
    icon->setFixedSize(30, 30);
    icon->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(tr("Discover"));
    title->setObjectName(QStringLiteral("discoverTitle"));
    ThemedStyleSheet::apply(
        this, QStringLiteral("#discoverIcon { background: @mac-avatar-bg; border-radius: 15px; }\n"
                             "#discoverTitle { color: @mac-text-header; font-size: 20px;"
                             " font-weight: 700; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(36, 0, 36, 0);
    row->setSpacing(8);
    row->addWidget(icon);
    row->addWidget(title);
    // Takes the spare width, keeping icon and title together at the leading edge.
    row->addStretch();
}
