#pragma once

#include <QImage>
#include <QWidget>

class LoadingView;
class QPushButton;

// One picture of the feedback form's attachment row, 56 points square: the picture stretched over the tile,
// under a veil with a turning mark while it uploads or a retry button after a failure.
class FeedbackImageTile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int side = 56;

    explicit FeedbackImageTile(const QImage &image, QWidget *parent = nullptr);

    // Uploading wins over failed.
    void setState(bool uploading, bool failed);
    QPushButton *retryButton() const { return m_retry; }
    LoadingView *spinner() const { return m_spinner; }

Q_SIGNALS:
    void retryClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    LoadingView *m_spinner;
    QPushButton *m_retry;
    bool m_veiled = false;
};
