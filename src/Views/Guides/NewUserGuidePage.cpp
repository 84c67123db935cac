/*
 * Turns one guide item into a page, entirely in the constructor. The item's image name decides the
 * body: a name gives an animation, an empty name gives the widget made by the callback. The
 * pointer for the body not chosen stays null. The item is copied, so the page does not depend on
 * the caller's list.
 */
#include "Views/Guides/NewUserGuidePage.h"

#include "Views/Guides/QLImage.h"
#include "Widgets/LineLimitedLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QVBoxLayout>

NewUserGuidePage::NewUserGuidePage(const NewUserGuideItem &model,
                                   const std::function<QWidget *()> &operateView, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("NewUserGuidePage"));
    // Only the page widens for the "more" tab; the headings stay 500 wide and centred, leaving
    // (596 - 500) / 2 = 48 on each side.
    setFixedWidth(model.tag == NUGuideTabType::more ? morePageWidth : pageWidth);
    ThemedStyleSheet::apply(this, QStringLiteral(R"(
#heading { color: @mac-guide-text; font-size: 32px; font-weight: 500; }
#subheading { color: @mac-guide-text; font-size: 16px; font-weight: 500; }
)"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *heading = new LineLimitedLabel(model.title, 2);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setFixedWidth(pageWidth);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    if (!model.subTitle.isEmpty()) {
        // Two lines: the quick-ask page's subtitle names the hot key in force, which can be long.
        auto *subheading = new LineLimitedLabel(model.subTitle, 2);
        subheading->setObjectName(QStringLiteral("subheading"));
        subheading->setFixedWidth(pageWidth);
        column->addWidget(subheading, 0, Qt::AlignHCenter);
        column->addSpacing(20);
    }

    if (!model.images.isEmpty()) {
        m_gif = new QLImage(QUrl(QStringLiteral("qrc:/images/%1.gif").arg(model.images)));
        m_gif->setFixedSize(gifSize);
        m_gif->setCornerRadius(10);
        column->addWidget(m_gif, 0, Qt::AlignHCenter);
    } else {
        // Called once, and only for an item without an image name, so the callback may be empty
        // for the other items. The layout takes over the widget.
        m_operateView = operateView();
        column->addWidget(m_operateView, 0, Qt::AlignHCenter);
    }
    column->addStretch();
}
