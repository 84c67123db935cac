/*
 * Draws a prompt's icon in a single colour, from the prompt's SVG or a named image, with a letter
 * over it when the choice has one. paintEvent() calls render(), which asks choice(), which in turn
 * needs svg(). Only the checked SVG data is cached; the image is made anew on each paint.
 */
#include "Views/Prompts/KSPromptIcon.h"

#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/TemplateImage.h"

#include <QPainter>

KSPromptIcon::KSPromptIcon(AIPrompt *prompt, const QColor &renderColor, QWidget *parent)
    : QWidget(parent)
    , m_prompt(prompt)
    , m_renderColor(renderColor)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (prompt) {
        connect(prompt, &ManagedObject::propertyChanged, this, [this](const QString &key) {
            // Only these two keys drop the cached SVG, but a change to any property repaints.
            if (key == QLatin1String("svgIconXml") || key == QLatin1String("key"))
                m_svg.reset();
            update();
        });
    }
}

void KSPromptIcon::setRenderColor(const QColor &color)
{
    if (color == m_renderColor)
        return;
    m_renderColor = color;
    update();
}

void KSPromptIcon::setIconSize(const QSize &size)
{
    if (size == m_iconSize)
        return;
    m_iconSize = size;
    updateGeometry();
    update();
}

const QByteArray &KSPromptIcon::svg() const
{
    // Unset means not looked up yet, while an empty array means no usable SVG. Keeping the empty
    // result saves decoding a bad document again on each paint.
    if (!m_svg) {
        QByteArray document;
        if (m_prompt && PromptIcons::mayUseSvg(*m_prompt))
            document = PromptIcons::svgData(*m_prompt);
        // An SVG that does not decode falls back silently.
        m_svg = TemplateImage::decodes(document) ? document : QByteArray();
    }
    return *m_svg;
}

PromptIcons::Choice KSPromptIcon::choice() const
{
    if (!m_prompt)
        return {PromptIcons::Choice::Kind::Asset, QStringLiteral("prompt_setting_custom"), QString()};
    return PromptIcons::choice(*m_prompt, !svg().isEmpty());
}

QImage KSPromptIcon::render(qreal devicePixelRatio) const
{
    const PromptIcons::Choice chosen = choice();
    QImage image = chosen.kind == PromptIcons::Choice::Kind::Svg
                       ? TemplateImage::tintedSvg(svg(), m_renderColor, m_iconSize, devicePixelRatio)
                       : TemplateImage::tinted(
                             NamedImage::pixmap(chosen.assetName, m_iconSize, devicePixelRatio).toImage(),
                             m_renderColor, m_iconSize, devicePixelRatio);
    if (chosen.letter.isEmpty())
        return image;
    // The letter needs something to be drawn on, even when no picture was found. The canvas is
    // sized in device pixels: an icon of 14 × 14 at ratio 2 gets 28 × 28.
    if (image.isNull()) {
        image = QImage((QSizeF(m_iconSize) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(devicePixelRatio);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont letterFont = font();
    letterFont.setPixelSize(8);
    letterFont.setWeight(QFont::Normal);
    painter.setFont(letterFont);
    painter.setPen(m_renderColor);
    // Painting uses logical units, so the size is divided back by the ratio: 28 / 2 = 14.
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(image.size()) / devicePixelRatio), Qt::AlignCenter,
                     chosen.letter);
    return image;
}

void KSPromptIcon::paintEvent(QPaintEvent *)
{
    const QImage image = render(devicePixelRatioF());
    if (image.isNull())
        return;
    // The logical size again, so the icon is centred correctly on high-density screens.
    const QSizeF shown = QSizeF(image.size()) / image.devicePixelRatio();
    QPainter painter(this);
    painter.drawImage(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), image);
}
