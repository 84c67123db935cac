#pragma once

#include "Foundation/CurrentValueSubject.h"
#include "Widgets/Modifiers/TagType.h"

#include <QList>
#include <QObject>

class QWidget;
class TagAddModifier;

// The text tools' "new" badge: shown while the app-wide textToolNew value is one of `checks`.
class TextToolTagAddModifier : public QObject
{
    Q_OBJECT
public:
    // Owned by `content`; follows `textToolNew` (AppContext's) for as long as it lives.
    TextToolTagAddModifier(QWidget *content, const TagType &type, const QList<int> &checks,
                           CurrentValueSubject<int> &textToolNew);

    int textToolNew() const { return m_textToolNew; }
    TagAddModifier *badge() const { return m_badge; }

private:
    QList<int> m_checks;
    int m_textToolNew = 0;
    TagAddModifier *m_badge;
};
