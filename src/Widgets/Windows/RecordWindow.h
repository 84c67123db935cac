#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Holds a window without keeping it alive: null once the window is gone.
class RecordWindow : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QWidget *myWindow() const { return m_window; }
    void setMyWindow(QWidget *window) { m_window = window; }

private:
    QPointer<QWidget> m_window;
};
