#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class ContentButton;
class QScrollArea;

// The sheet of the thirty built-in bot avatars ("custom1" .. "custom30"), 592 × 546: a scrolling grid of
// cells `cellWidth` wide, six to a row at 72, the chosen one ringed. A click writes that name
// (selectNameChanged, also for the chosen cell) and then asks to close; the close button only asks to close.
class KSSystemImageView : public QWidget
{
    Q_OBJECT
public:
    explicit KSSystemImageView(const QString &selectName, int cellWidth = 72, QWidget *parent = nullptr);

    static QStringList avatarNames();
    // Cells in a row for a cell width: as many as fit the grid's 520 points with 16 between them.
    static int columnsFor(int cellWidth);

    QString selectName() const { return m_selectName; }
    void setSelectName(const QString &name);
    QList<QAbstractButton *> cells() const { return m_cells; }
    ContentButton *closeButton() const { return m_close; }
    QScrollArea *scrollArea() const { return m_scroll; }

Q_SIGNALS:
    void selectNameChanged(const QString &name);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_selectName;
    ContentButton *m_close;
    QScrollArea *m_scroll;
    QList<QAbstractButton *> m_cells;
};
