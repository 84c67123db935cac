#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

// The program's alert: a card 340 points wide (260 in the side bar) with an icon, a title, a message, up to
// two buttons side by side and a close button in the top-right corner. It never closes itself: the caller
// presents it and closes it from the actions it passes in. The texts are shown as given (callers pass
// translated texts).
class KSAlertView : public QWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static constexpr int cardWidth = 340;

    // The card's width and its texts' sizes, weights, colour and side margins.
    struct Metrics
    {
        int width = cardWidth;
        int titleSize = 16;
        int titleWeight = 500;
        int messageSize = 12;
        QString messageColor = QStringLiteral("mac-text-header");
        int textSide = 10;

        // The side bar's card: 260 wide, the title 14 semibold, the message 10 in "mac-text-light2".
        static Metrics sideBar();
    };

    KSAlertView(const QString &icon, const std::optional<QString> &title,
                const std::optional<QString> &message, const std::optional<QString> &closeTitle,
                const std::optional<QString> &okTitle, Action closeAction = {}, Action okAction = {},
                Action xAction = {}, QWidget *parent = nullptr);
    KSAlertView(const Metrics &metrics, const QString &icon, const std::optional<QString> &title,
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
