#pragma once

#include "Models/TextTools/TextBarWindow.h"
#include "Views/TextTools/SelectScreenTextBarWindow.h"

#include <QPointer>

#include <memory>

class AIUser;
struct TextBarContent;

// The toolbar window as its manager moves it (y-up points). The window goes when the handle does, later
// in the event loop: the handle may go while one of the window's own buttons is handling its click.
class TextBarWindowHandle : public TextBarWindow
{
public:
    explicit TextBarWindowHandle(SelectScreenTextBarWindow *window);
    ~TextBarWindowHandle() override;

    QRectF frame() const override;
    void setFrameOrigin(const QPointF &origin) override;
    qreal alphaValue() const override;
    void setAlphaValue(qreal alpha) override;
    void orderFront() override;
    void close() override;

    SelectScreenTextBarWindow *window() const { return m_window; }

private:
    QPointer<SelectScreenTextBarWindow> m_window;
};

// A new toolbar window with its root view for `user` (none: an empty toolbar) and its close menu's panel,
// not yet shown.
std::unique_ptr<TextBarWindowHandle> makeSelectScreenTextBarWindow(AIUser *user,
                                                                   const TextBarContent &content);
