#pragma once

class QFont;
class QLabel;
class QString;
class QWidget;

// A label showing `text` as plain text (never markup) in `font` and the named colour `colour`, following
// the look; an empty `colour` leaves the palette's own.
QLabel *plainLabel(const QString &text, const QFont &font, const QString &colour, QWidget *parent);
