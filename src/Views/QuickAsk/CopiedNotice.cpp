/*
 * Builds a notice of fixed look in its constructor and leaves its position, and how long it stays,
 * to the owner.
 */
#include "Views/QuickAsk/CopiedNotice.h"

#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>

CopiedNotice::CopiedNotice(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CopiedNotice"));
    setAttribute(Qt::WA_StyledBackground);
    // The notice floats over other content, so clicks have to reach what lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(36);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 16, 0);
    row->setSpacing(6);
    row->addWidget(new NamedImageLabel(QStringLiteral("tips_for_success"), {}, this));
    auto *text = new QLabel(tr("Copied"), this);
    row->addWidget(text);
    ThemedStyleSheet::apply(this,
                            QStringLiteral("#CopiedNotice { background: @mac-bg-1; border-radius: 8px; } "
                                           "QLabel { color: @mac-text-header; font-size: 16px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    // An alpha of 51 out of 255 is 20 % black.
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
    // Last, once the contents and style are set, because a floating widget has no parent layout to
    // size it.
    adjustSize();
}
