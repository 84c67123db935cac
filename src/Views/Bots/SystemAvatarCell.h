#pragma once

#include <QAbstractButton>
#include <QPixmap>

// One cell of the built-in avatar sheet: a 72-point disc with the avatar `side` points wide over it, clipped
// round, and a 2-point ring while it is the chosen one.
class SystemAvatarCell : public QAbstractButton
{
    Q_OBJECT
public:
    SystemAvatarCell(const QString &name, int side, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_side;
    bool m_chosen = false;
    QPixmap m_image;
};
