#pragma once

#include "Foundation/CurrentValueSubject.h"

#include <QtGlobal>

class QObject;

// What the app manager and the full-screen detection ask of the side-bar panel's manager. The side-bar
// subsystem subclasses it and hands its manager to AppManager; this base does nothing and never shows.
class OrbelManagerLink
{
public:
    virtual ~OrbelManagerLink() = default;

    // Makes the panel ("orbelBar"), observes it and parks it hidden.
    virtual void setUp() {}
    // false unpins the side bar.
    virtual void setUserNailed(bool nailed) { Q_UNUSED(nailed) }
    // 0 hides the panel at once.
    virtual void setBarWindowAlpha(qreal alpha) { Q_UNUSED(alpha) }
    // The panel window (a QWindow or a top-level widget); null before setUp().
    virtual QObject *orbelBarWindow() const { return nullptr; }

    // True while the side bar is shown.
    CurrentValueSubject<bool> orbelBarShowed{false};
};
