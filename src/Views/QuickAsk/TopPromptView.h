#pragma once

#include <QWidget>

class QLabel;

// The quick-ask box's one-time tip card on "mac-bg-1": a check image, the text and the Alt and Space key
// images; 60 high when the text alone is wider than 520 points, else 30.
class TopPromptView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int multiLineWidth = 520;

    explicit TopPromptView(const QString &text, QWidget *parent = nullptr);

    bool multiLine() const { return m_multiLine; }
    // Whether `text` in the card's font is wider than 520 points.
    static bool measuresMultiLine(const QString &text);

private:
    QLabel *m_text;
    bool m_multiLine;
};
