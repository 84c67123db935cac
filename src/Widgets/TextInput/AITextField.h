#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>

class AICustomTextFieldStateData;

// The line edit of AICustomTextField: after every user edit it hands the whole text to
// `realTimeInputBlock` on the next turn of the event loop; its commands go to its state first.
class AITextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit AITextField(QWidget *parent = nullptr);

    std::function<void(const QString &)> realTimeInputBlock;
    void setStateData(AICustomTextFieldStateData *state) { m_state = state; }

    bool isComposing() const { return m_composing; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QPointer<AICustomTextFieldStateData> m_state;
    bool m_composing = false;
};
