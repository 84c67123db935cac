#pragma once

#include <QWidget>

// A backdrop of a material's colour. X11 desktops offer no blur behind a window, so the material is drawn
// as a translucent fill of its colour.
class BlurView : public QWidget
{
    Q_OBJECT
public:
    enum class Material { windowBackground, sidebar, popover, hudWindow };

    explicit BlurView(Material material, QWidget *parent = nullptr);

    Material material() const { return m_material; }
    void setMaterial(Material material);
    // The named colour the material is drawn in.
    static QString colorName(Material material);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Material m_material;
};
