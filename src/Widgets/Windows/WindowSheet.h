#pragma once

#include <QDialog>

// A sheet over a window: a window-modal dialog without the window manager's frame (its content brings its
// own close button, and Esc closes it), centred on the window it covers as any dialog is and moving with
// it, drawn with a thin border that sets it off from the window behind. It deletes itself when it closes.
class WindowSheet : public QDialog
{
    Q_OBJECT
public:
    // Covers `over`'s window.
    explicit WindowSheet(QWidget *over);

    // Takes `content` as the whole of the sheet (null leaves it empty).
    void setContent(QWidget *content);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_covered;
};
