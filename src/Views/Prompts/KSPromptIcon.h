#pragma once

#include "Store/Entities/AIPrompt.h"
#include "Core/Prompts/PromptIcons.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

// The small single-colour icon of one prompt: a preset's own SVG, the formatting image, or the generic
// prompt image with the first character of the title on it. Every part is drawn in `renderColor`; the
// caller places the icon and may change its size (16 × 16 by default).
class KSPromptIcon : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor renderColor READ renderColor WRITE setRenderColor)
public:
    KSPromptIcon(AIPrompt *prompt, const QColor &renderColor, QWidget *parent = nullptr);

    AIPrompt *prompt() const { return m_prompt; }
    QColor renderColor() const { return m_renderColor; }
    void setRenderColor(const QColor &color);
    QSize iconSize() const { return m_iconSize; }
    void setIconSize(const QSize &size);

    // What the icon draws now.
    PromptIcons::Choice choice() const;
    // The icon as drawn, at `devicePixelRatio`.
    QImage render(qreal devicePixelRatio) const;

    QSize sizeHint() const override { return m_iconSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The preset's SVG, decoded once for this view; empty when it has none or it does not decode.
    const QByteArray &svg() const;

    QPointer<AIPrompt> m_prompt;
    QColor m_renderColor;
    QSize m_iconSize{16, 16};
    mutable std::optional<QByteArray> m_svg;
};
