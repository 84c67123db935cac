/*
 * Builds the tip as a styled label inside a transparent widget, whose side margins stay
 * see-through.
 */
#include "Views/Sidebar/SideBarTip.h"

#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>

QWidget *SideBarTip::make(const QString &text, QLabel **label)
{
    // Made without a parent, so the caller has to take ownership. The plate belongs to it, and
    // `label` is valid only as long as it lives.
    auto *outer = new QWidget;
    outer->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(outer);
    layout->setContentsMargins(4, 0, 4, 0);
    auto *plate = new QLabel(text, outer);
    plate->setObjectName(QStringLiteral("orbelBarTip"));
    plate->setAlignment(Qt::AlignCenter);
    ThemedStyleSheet::apply(plate, QStringLiteral("QLabel#orbelBarTip { color: white; font-size: 14px; "
                                                  "background: @mac-promt-hover; border-radius: 5px; "
                                                  "padding: 4px 8px; }"));
    layout->addWidget(plate);
    if (label)
        *label = plate;
    return outer;
}
