#pragma once

#include <QWidget>

// What an empty pane shows: the spaceship image over a text (20 points, bold, "mac-text-placeholder"),
// centred.
class SpaceshipPlaceholder : public QWidget
{
    Q_OBJECT
public:
    // `text` is shown as given (callers pass it translated).
    explicit SpaceshipPlaceholder(const QString &text, QWidget *parent = nullptr);
};
