#pragma once

#include <QWidget>

class QLabel;

// "The previous context is cleared, you can now start a new chat." with the sun before it, laid over the
// top of a chat page while a new conversation has nothing in it. It lets clicks through to the page.
class ClearedContextNotice : public QWidget
{
    Q_OBJECT
public:
    explicit ClearedContextNotice(QWidget *parent = nullptr);

    // Places the notice `top` points below the top of `area`, `sideInset` points in from both sides: the
    // text takes the width it needs on one line, wrapping (to two lines at most) only past the insets.
    void place(const QRect &area, int sideInset, int top);

private:
    QLabel *m_text;
};
