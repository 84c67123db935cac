#pragma once

#include "Views/Sidebar/SideBarWindow.h"
#include "Widgets/Windows/KSAnimationPanel.h"

#include <QPointer>

// A side-bar panel on the desktop: a KSAnimationPanel whose geometry is converted once, here, between
// Qt's screen coordinates and the managers' y-up space (ScreenSpace). Owns the panel.
class PanelWindow : public SideBarWindow
{
    Q_OBJECT
public:
    // `takesKeyboard` false: the panel is only ever brought in front, never given the keyboard.
    PanelWindow(KSAnimationPanel *panel, bool takesKeyboard);
    ~PanelWindow() override;

    KSAnimationPanel *panel() const { return m_panel; }

    QObject *nativeWindow() const override;
    QRectF frame() const override;
    void setFrame(const QRectF &frame, bool animate) override;
    double animationTime() const override;
    void setAnimationTime(double seconds) override;
    qreal alphaValue() const override;
    void setAlphaValue(qreal alpha) override;
    bool isShown() const override;
    void setShown(bool shown) override;
    bool isKeyWindow() const override;
    void orderFront() override;
    void makeKeyAndOrderFront() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<KSAnimationPanel> m_panel;
    bool m_takesKeyboard;
};
