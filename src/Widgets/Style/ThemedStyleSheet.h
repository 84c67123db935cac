#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Keeps a widget's style sheet, written with "@name" colours of the named table, resolved for the current
// look, and resolves it again whenever the look changes.
class ThemedStyleSheet : public QObject
{
    Q_OBJECT
public:
    // Owned by the widget.
    static ThemedStyleSheet *apply(QWidget *widget, const QString &styleSheet);

private:
    ThemedStyleSheet(QWidget *widget, const QString &styleSheet);
    void refresh();

    QWidget *m_widget;
    QString m_styleSheet;
};
