/*
 * Builds a QLabel and switches it from automatic format detection to plain text, so tags in the
 * text appear literally.
 */
#include "Widgets/Style/PlainLabel.h"

#include "Widgets/Style/NamedColor.h"

#include <QLabel>

QLabel *plainLabel(const QString &text, const QFont &font, const QString &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (!colour.isEmpty())
        NamedColor::setRole(label, QPalette::WindowText, colour);
    return label;
}
