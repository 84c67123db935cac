#pragma once

#include "App/Links/ShellManagers.h"
#include "Shell/ShellScreenCapture.h"
#include "Views/Capture/SOShading.h"
#include "Views/Capture/SelectAreaView.h"

#include <QColor>
#include <QList>

// The desktop's managers as far as the capture goes: the real capture, the side bar's flag recorded.
class CaptureManagers : public ShellManagers
{
public:
    explicit CaptureManagers(AppContext &context)
        : capture(context)
    {}
    bool hasScreenAreaCapture() const override { return true; }
    void startScreenAreaCapture(AIDataContact *contact, bool sideBar) override { capture.start(contact, sideBar); }
    void setProhibitionClose(bool value) override { prohibitionClose.append(value); }

    ShellScreenCapture capture;
    QList<bool> prohibitionClose;
};

// No selection and no frozen screen is left open.
inline bool everythingClosed()
{
    return !SelectAreaView::findWindow() && SOShading::findWindows().isEmpty();
}

// Each channel of `a` within `by` of `b`'s (a compositor's picture is not exact).
inline bool near(const QColor &a, const QColor &b, int by)
{
    return qAbs(a.red() - b.red()) <= by && qAbs(a.green() - b.green()) <= by && qAbs(a.blue() - b.blue()) <= by;
}
