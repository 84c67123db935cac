#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class AICustomTextFieldStateData;

// The line edit of AICustomTextField: after every user edit it hands the whole text to
// `realTimeInputBlock` on the next turn of the event loop; its commands go to its state first.
class AITextField : public QLineEdit
{
    Q_OBJECT
    // Set by the style sheet from the named colour in the property "placeholderColor".
    Q_PROPERTY(QColor placeholderTextColor READ placeholderTextColor WRITE setPlaceholderTextColor)
public:
    explicit AITextField(QWidget *parent = nullptr);

    std::function<void(const QString &)> realTimeInputBlock;
    void setStateData(AICustomTextFieldStateData *state) { m_state = state; }

    QColor placeholderTextColor() const;
    void setPlaceholderTextColor(const QColor &color);
    bool isComposing() const { return m_composing; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QPointer<AICustomTextFieldStateData> m_state;
    bool m_composing = false;
};
