#pragma once

#include <QPointer>
#include <QWidget>

// The frame of a popup's content. It takes the content's preferred size, or the whole available width or
// height where the content asks to expand, never more than is available; and it keeps the presses that
// the content leaves, so they never reach the view behind the sheet.
class PopupSheet : public QWidget
{
    Q_OBJECT
public:
    explicit PopupSheet(QWidget *parent);

    // Takes the content over and deletes the one it replaces.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    void fitTo(const QSize &available);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void fit();

    QPointer<QWidget> m_content;
    QSize m_available;
};
