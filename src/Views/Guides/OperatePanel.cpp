/*
 * Sets out the logo and four ticked lines side by side in the constructor; the panel keeps no
 * state and handles no events of its own.
 */
#include "Views/Guides/OperatePanel.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/LineLimitedLabel.h"
#include "Widgets/Images/RoundedImageView.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

OperatePanel::OperatePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OperatePanel"));
    // The selector is a class name, so it reaches each line below without an object name being set
    // on it.
    ThemedStyleSheet::apply(
        this, QStringLiteral(
                  "LineLimitedLabel { color: @mac-guide-desc-text; font-size: 18px; font-weight: 400; }"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 25, 10, 0);
    row->setSpacing(32);
    // This stretch and the one at the end share the spare width, which keeps logo and lines
    // together in the middle.
    row->addStretch();

    auto *logo = new RoundedImageView(QStringLiteral("logo_112"), QSize(112, 112), 28);
    auto *shadow = new QGraphicsDropShadowEffect(logo);
    shadow->setColor(AppPalette::color(QStringLiteral("guide-logo-shadow")));
    shadow->setBlurRadius(28);
    // With no offset the blur spreads evenly on all sides, as a glow. The logo takes ownership of
    // the effect on the next line.
    shadow->setOffset(0, 0);
    logo->setGraphicsEffect(shadow);
    row->addWidget(logo, 0, Qt::AlignVCenter);

    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(0, 15, 0, 15);
    lines->setSpacing(30);
    // The tick is joined on in the loop, so the translated lines do not have to contain it.
    const QString mark = tr("✅");
    for (const QString &text :
         {tr("Group chat with ChatGPT, Claude and Bard"), tr("Chat with images using Orbel Vision"),
          tr("Various preset AI characters"), tr("The only ChatGPT powered extension for Safari")}) {
        // A line that a wide font or a translation makes too long wraps rather than being cut.
        auto *line = new LineLimitedLabel(mark + text, 3);
        line->setAlignment(Qt::AlignLeft);
        lines->addWidget(line);
    }
    row->addLayout(lines);
    row->addStretch();
}
