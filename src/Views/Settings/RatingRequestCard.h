#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

// The rating request: a small card of its own (no dialog, nothing waits on it) asking for a rating, whose
// button opens the review page and closes the card; "Not now" and Esc close it. Asked again while open, the
// open card comes forward.
class RatingRequestCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "RatingRequestCard";

    static void show(const QUrl &reviewPage, std::function<void(const QUrl &)> openUrl);
    static QWidget *existingWindow();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    RatingRequestCard(const QUrl &reviewPage, std::function<void(const QUrl &)> openUrl);
};
