#pragma once

#include <QAbstractButton>

// One entry of the settings side bar: a box 160 by 30 with corners of radius 6, holding the page's icon
// (16 points, tinted) and title (13 points, medium); the selected entry is filled with the accent colour.
class SettingsSideBarEntry : public QAbstractButton
{
    Q_OBJECT
public:
    SettingsSideBarEntry(const QString &title, const QString &iconName, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override { return {160, 30}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    bool m_selected = false;
};
