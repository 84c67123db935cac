/*
 * Switches the whole application to a look in two layers: first the Qt palette, then the style
 * sheet with the named colours. Both must change together, since widgets may draw from either one.
 */
#include "ViewComponents/AppPalette.h"

#include "ViewComponents/ColorTable.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace {
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x1e, 0x1f, 0x22);
    const QColor base(0x2b, 0x2d, 0x31);
    const QColor text(0xe8, 0xea, 0xed);
    const QColor accent(0x4c, 0x8b, 0xf5);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, base);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    // darker(160) divides the brightness by 1.6, so the text's 237 drops to about 148.
    p.setColor(QPalette::PlaceholderText, text.darker(160));
    return p;
}
} // namespace

void AppPalette::apply(QApplication &app, Look look)
{
    switch (look) {
    case Look::Dark:
        app.setPalette(darkPalette());
        break;
    case Look::Light:
        app.setPalette(app.style()->standardPalette());
        break;
    case Look::System:
        // A default-constructed palette sets no colours of its own, which hands the choice back to
        // the platform theme.
        app.setPalette(QPalette());
        break;
    }
    // The named colours: a desktop that prefers dark arrives here as Look::Dark.
    ColorTable::setDark(look == Look::Dark);
    // Set after the flag, because the new sheet restyles the widgets, and code running then may
    // ask ColorTable for a colour of the current appearance.
    app.setStyleSheet(ColorTable::styleSheet(look == Look::Dark));
}
