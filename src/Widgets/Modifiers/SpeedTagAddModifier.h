#pragma once

#include "Foundation/CurrentValueSubject.h"

#include <QObject>

class QWidget;
class TagAddModifier;

// The dot on the side bar's more-menu button (and the quick-ask entry in it): shown while the app-wide
// speedAskTag value is true.
class SpeedTagAddModifier : public QObject
{
    Q_OBJECT
public:
    enum class SpeedTagType { more, speedask };

    // Owned by `content`; follows `speedAskTag` (AppContext's) for as long as it lives.
    SpeedTagAddModifier(QWidget *content, SpeedTagType type, CurrentValueSubject<bool> &speedAskTag);

    bool show() const { return m_show; }
    TagAddModifier *badge() const { return m_badge; }

private:
    bool m_show = false;
    TagAddModifier *m_badge;
};
