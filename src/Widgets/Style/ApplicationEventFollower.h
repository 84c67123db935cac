#pragma once

#include <QEvent>
#include <QList>
#include <QObject>

#include <functional>

// Runs `apply` on every followed object whenever the application itself receives an event of one type (its
// language or its palette changed). An object leaves the list when it is destroyed.
class ApplicationEventFollower : public QObject
{
public:
    ApplicationEventFollower(QEvent::Type type, std::function<void(QObject *)> apply);
    void follow(QObject *object);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QEvent::Type m_type;
    std::function<void(QObject *)> m_apply;
    QList<QObject *> m_objects;
};
