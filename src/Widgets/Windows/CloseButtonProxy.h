#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

// The target of a window's close button. The view shown in the window gets the same proxy, so it can close
// through it too and watch closeAction; what closing means is the block's decision: the proxy itself never
// closes or hides a window.
class CloseButtonProxy : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool closeAction READ closeAction NOTIFY closeActionChanged)
public:
    using CloseBlock = std::function<void(QWidget *window)>;

    explicit CloseButtonProxy(QObject *parent = nullptr);

    // The window the block receives, held weakly: a proxy never keeps a window alive.
    void setWindow(QWidget *window) { m_window = window; }
    QWidget *window() const { return m_window; }
    void setCloseBlock(CloseBlock block) { m_closeBlock = std::move(block); }
    // True once close() has run; never set back.
    bool closeAction() const { return m_closeAction; }

    // Makes the window's close button (a close request of the window manager) call close() instead of
    // closing the window. Closing the window from code still closes it, the block's own close included.
    void wireCloseButton(QWidget *window);

public Q_SLOTS:
    // Sets closeAction, then calls the block, if any, with the window or null once it is gone.
    void close();

Q_SIGNALS:
    void closeActionChanged(bool closeAction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    CloseBlock m_closeBlock;
    bool m_closeAction = false;
};
