#pragma once

#include "Views/Sidebar/History/HistoryDialogCard.h"

#include <functional>

class AICustomTextField;
class AICustomTextFieldStateData;
class QLabel;

// Renames a conversation: a field of at most 200 characters (user-perceived, as typed or pasted) with its
// counter. Cancel or Escape reports false, Save or Return true; the host reads `title`. The field takes the
// keyboard 0.5 s after the dialog shows.
class HistoryEditView : public HistoryDialogCard
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
public:
    static constexpr int maxCharacters = 200;
    static constexpr int focusDelayMs = 500;

    HistoryEditView(const QString &title, std::function<void(bool)> callback, bool focused, int count,
                    QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    int count() const { return m_count; }
    QString counterText() const;
    AICustomTextField *field() const { return m_field; }
    AICustomTextFieldStateData *inputStateData() const { return m_inputStateData; }

Q_SIGNALS:
    void titleChanged(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setCount(int count);
    void answer(bool save);

    std::function<void(bool)> m_callback;
    QString m_title;
    AICustomTextFieldStateData *m_inputStateData;
    AICustomTextField *m_field;
    QWidget *m_box = nullptr;
    QLabel *m_counter;
    bool m_focused;
    int m_count;
    bool m_focusRequested = false;
};
