/*
 * Sets up a fixed toolbar without border; the title and font are only stored for their accessors.
 */
#include "Widgets/Windows/ASTitleBar.h"

#include "Widgets/Style/ThemedStyleSheet.h"

ASTitleBar::ASTitleBar(const std::optional<QString> &title, const std::optional<QFont> &font, QWidget *parent)
    : QToolBar(parent)
    , m_title(title)
    , m_font(font)
{
    setObjectName(QStringLiteral("ASTitleBar"));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMovable(false);
    setFloatable(false);
    // The selector names the class, so the rule leaves child widgets of other types alone.
    ThemedStyleSheet::apply(this, QStringLiteral("ASTitleBar { background: @clear; border: none; }"));
}
