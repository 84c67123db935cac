#pragma once

#include <QLabel>

// Plain text that wraps and can be selected and copied, in the given font and named colour.
class SelectableText : public QLabel
{
    Q_OBJECT
public:
    SelectableText(const QString &text, const QFont &font, const QString &colorName,
                   QWidget *parent = nullptr);

    void setContent(const QString &text, const QFont &font, const QString &colorName);
};
