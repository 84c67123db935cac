#pragma once

#include <QWidget>

#include <functional>

class GuideButton;

// The open-at-login prompt: a title, two lines of explanation, "Remind me later" and the enable button
// (also Return). Its width follows the first line of explanation: that line's one-line width plus the side
// insets, at most 562 points.
class KSBootUpView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 562;
    static constexpr int sideInset = 40;

    // `enable` turns opening at login on; `close` closes the prompt.
    KSBootUpView(std::function<void()> enable, std::function<void()> close, QWidget *parent = nullptr);

    // The view's width for a description whose one line is `descriptionWidth` wide.
    static int widthFor(qreal descriptionWidth);

    GuideButton *remindButton() const { return m_remind; }
    GuideButton *enableButton() const { return m_enable; }

private:
    GuideButton *m_remind;
    GuideButton *m_enable;
};
