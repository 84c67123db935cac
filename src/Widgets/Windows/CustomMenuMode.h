#pragma once

#include <QObject>

#include <optional>

// Whether a self-drawn menu is shown, shared between the view that opens it and the menu: no value until
// someone binds it.
class CustomMenuMode : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<bool> isShowMenu() const { return m_isShowMenu; }
    void setIsShowMenu(std::optional<bool> shown);

Q_SIGNALS:
    void isShowMenuChanged();

private:
    std::optional<bool> m_isShowMenu;
};
