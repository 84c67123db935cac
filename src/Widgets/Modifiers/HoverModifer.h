#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Paints a rounded background behind a view in one named colour while the pointer is over it and in
// another otherwise. Lives as long as the view.
class HoverModifer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hover READ hover NOTIFY hoverChanged)
public:
    explicit HoverModifer(QWidget *view);

    QString background() const { return m_background; }
    void setBackground(const QString &name);
    QString unBackground() const { return m_unBackground; }
    void setUnBackground(const QString &name);
    qreal corner() const { return m_corner; }
    void setCorner(qreal corner);

    bool hover() const { return m_hover; }
    // The widget that paints the background (the view's lowest child).
    QWidget *backgroundWidget() const { return m_fill; }

Q_SIGNALS:
    void hoverChanged(bool hover);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHover(bool hover);
    void restyle();

    QWidget *m_view;
    QWidget *m_fill;
    QString m_background = QStringLiteral("mac-bg-hover");
    QString m_unBackground = QStringLiteral("clear");
    qreal m_corner = 8;
    bool m_hover = false;
};
