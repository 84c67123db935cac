#pragma once

#include <QObject>
#include <QSize>

#include <functional>

class QWidget;

// Reports a widget's size to an action whenever it changes. Sizes reported within one turn of the event
// loop are delivered once, on the next turn: the last one wins, and an unchanged size is not delivered.
class ContentSizeReader : public QObject
{
    Q_OBJECT
public:
    // Owned by the widget.
    static ContentSizeReader *watch(QWidget *widget, std::function<void(QSize)> action);

    // Reports a size as the widget's; the widget's resizes come here.
    void report(QSize size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ContentSizeReader(QWidget *widget, std::function<void(QSize)> action);
    void deliver();

    std::function<void(QSize)> m_action;
    QSize m_pending;
    QSize m_delivered{0, 0}; // a size starts as zero: a widget never laid out reports nothing
    bool m_scheduled = false;
};
