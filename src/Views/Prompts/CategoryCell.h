#pragma once

#include <QAbstractButton>

// One category chip: the name, 12 regular, inset 4 above and below and 12 at the sides, on "mac-tag" in a
// capsule; selected, the text and a 1-point outline take "mac-premium".
class CategoryCell : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CategoryCell(const QString &cateTxt, QWidget *parent = nullptr);

    QString cateTxt() const { return m_cateTxt; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_cateTxt;
    bool m_selected = false;
};
