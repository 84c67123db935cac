#pragma once

#include <QWidget>

// A named image used for its shape, drawn in a named colour of the current look, centred in its size.
class TextBarIcon : public QWidget
{
    Q_OBJECT
public:
    TextBarIcon(const QString &imageName, const QString &colourName, QSize size, QWidget *parent = nullptr);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_imageName;
    QString m_colourName;
    QSize m_size;
};
