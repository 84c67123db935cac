#pragma once

#include "Widgets/Modifiers/SearchFocusValue.h"

#include <QObject>

#include <optional>

// The focus value that the inputs of one view share: each input that gains focus writes its own value,
// one that loses it writes `none`. Owned by the view that shares it; inputs without such an owner write to
// constantNone(), which always holds `none`.
class CurrentFocus : public QObject
{
    Q_OBJECT
public:
    explicit CurrentFocus(QObject *parent = nullptr);

    std::optional<SearchFocusValue> value() const { return m_value; }
    void setValue(std::optional<SearchFocusValue> value);

    // Holds `none`; writes have no effect.
    static CurrentFocus &constantNone();

Q_SIGNALS:
    void valueChanged();

private:
    std::optional<SearchFocusValue> m_value;
    bool m_constant = false;
};
