/*
 * Shows a small rounded tip: the given text serves as the translation key and appears unchanged
 * when there is no translation, with colours taken by name from ColorTable.
 */
#include "ViewComponents/PromptText.h"

#include "ViewComponents/ColorTable.h"

#include <QCoreApplication>

PromptText::PromptText(const QString &text, QWidget *parent)
    : QLabel(QCoreApplication::translate("Localizable", text.toUtf8().constData()), parent)
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::Normal);
    setFont(f);
    setStyleSheet(QStringLiteral("padding: 4px; border-radius: 4px;"));
    ColorTable::setForeground(this, QStringLiteral("mac-text-userchat"));
    ColorTable::setBackground(this, QStringLiteral("tip-background"));
}
