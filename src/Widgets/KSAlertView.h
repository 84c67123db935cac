#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

// The program's alert: a card 340 points wide with an icon, a title, a message, up to two buttons side by
// side and a close button in the top-right corner. It never closes itself: the caller presents it and closes
// it from the actions it passes in. The texts are shown as given (callers pass translated texts).
class KSAlertView : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static constexpr int cardWidth = 340;

    KSAlertView(const QString &icon, const std::optional<QString> &title,
                const std::optional<QString> &message, const std::optional<QString> &closeTitle,
                const std::optional<QString> &okTitle, Action closeAction = {}, Action okAction = {},
                Action xAction = {}, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buttonRow(const std::optional<QString> &closeTitle, const std::optional<QString> &okTitle);
    QPushButton *captionButton(const QString &name, const QString &caption, const Action &action);

    Action m_closeAction;
    Action m_okAction;
    Action m_xAction;
    QPushButton *m_corner;
};
