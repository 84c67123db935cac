#pragma once

#include "Widgets/Windows/DraggableViewAppKit.h"

#include <functional>

class QPropertyAnimation;

// A window without close, minimise or maximise buttons, as large as its content, moved by dragging its
// background, that can shake its content sideways (the window itself stays put). Found again by its
// identifier (the object name). Closing it deletes it.
class ShakeableWindow : public DraggableViewAppKit
{
    Q_OBJECT
public:
    // `background` is a named colour.
    ShakeableWindow(const QString &identifier, const QString &background, QWidget *content);

    // Asked when the window manager closes the window; false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

    // The content's x runs 0, 10, −10, 10, −5, 5, −5, 0 over 0.6 s; a running shake starts again.
    void shake();
    QPropertyAnimation *shakeAnimation() const { return m_shake; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_content;
    QPropertyAnimation *m_shake;
    std::function<bool()> m_closeGuard;
};
