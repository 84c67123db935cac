#pragma once

#include "Widgets/Modifiers/SearchFocusValue.h"

#include <QObject>
#include <QPointer>

#include <optional>

class CurrentFocus;
class QWidget;

// Lets an input publish the shared focus value: gaining the keyboard writes its value and logs
// "Search_focus" with it as "from"; losing it writes `none`. Nothing flows back: a change of the shared
// value does not move the keyboard. Lives as long as the input.
class FocusModifier : public QObject
{
    Q_OBJECT
public:
    // `current` null: the constant `none` (writes have no effect; the event is still logged).
    static FocusModifier *searchFocus(QWidget *input, std::optional<SearchFocusValue> value,
                                      CurrentFocus *current = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusModifier(QWidget *input, std::optional<SearchFocusValue> value, CurrentFocus *current);
    void focusTargetChanged(std::optional<SearchFocusValue> target);

    std::optional<SearchFocusValue> m_value;
    // The owner's value may go before the input: writes then go nowhere.
    QPointer<CurrentFocus> m_current;
};
