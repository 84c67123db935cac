#pragma once

#include <QLabel>

// The program's icon in the input-access guide: "logo_72", "logo_72_hover" under the pointer with an open
// hand, a closed hand while pressed; dragging it offers the program's desktop entry (when one is installed),
// and never moves the window.
class AppIconDragSource : public QLabel
{
    Q_OBJECT
public:
    explicit AppIconDragSource(QWidget *parent = nullptr);

    bool isHover() const { return m_hover; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHover(bool hover);

    bool m_hover = false;
    bool m_pressed = false;
};
