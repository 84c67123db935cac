#pragma once

#include <QWidget>

#include <functional>

class AddWechatModel;
class LoadingView;
class QLabel;
class QPushButton;
class QStackedWidget;

// The user-group panel (292 by 414): the logo, an invitation, the group's QR code (a spinner while it loads,
// a retry after a failure) and a caption. Fetches the code each time it is shown; its close button asks the
// host to hide it. `sizeAdaptation` scales the QR box and the retry label's margins.
class AddWechatView : public QWidget
{
    Q_OBJECT
public:
    AddWechatView(AddWechatModel &model, qreal sizeAdaptation, std::function<void()> close, QWidget *parent = nullptr);

    QWidget *qrBox() const { return m_box; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AddWechatModel &m_model;
    QWidget *m_box;
    QStackedWidget *m_states;
    QLabel *m_image;
    QPushButton *m_retry;
    QPushButton *m_close;
};
