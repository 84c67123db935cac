#pragma once

#include "Views/Bots/AvatarSheet.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

class QScrollArea;

// The sheet of the thirty built-in bot avatars ("custom1" .. "custom30"), 592 × 546: a scrolling grid of
// cells `cellWidth` wide, six to a row at 72, the chosen one ringed. A click writes that name
// (selectNameChanged, also for the chosen cell) and then asks to close; the close button only asks to close.
class KSSystemImageView : public AvatarSheet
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
    QScrollArea *scrollArea() const { return m_scroll; }

Q_SIGNALS:
    void selectNameChanged(const QString &name);

private:
    QString m_selectName;
    QScrollArea *m_scroll;
    QList<QAbstractButton *> m_cells;
};
