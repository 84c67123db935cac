#pragma once

#include <QWidget>

class AIUser;

// The toolbar window's root view: the toolbar's row on the "mac-textbar-bg" ground, nothing without a
// signed-in user. Reports its size to the window, which follows it.
class SelectScreenTextBarView : public QWidget
{
    Q_OBJECT
public:
    explicit SelectScreenTextBarView(AIUser *user, QWidget *parent = nullptr);

    bool hasContent() const { return m_hasContent; }

Q_SIGNALS:
    void sizeChanged(const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_hasContent;
};
