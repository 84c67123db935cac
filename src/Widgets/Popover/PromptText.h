#pragma once

#include <QLabel>

// The standard tip: the text (translated) in 12-point type on a dark rounded plate.
class PromptText : public QLabel
{
    Q_OBJECT
public:
    // `text` is the English text, looked up in the program's translations.
    explicit PromptText(const QString &text, QWidget *parent = nullptr);
};
