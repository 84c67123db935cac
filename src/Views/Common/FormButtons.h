#pragma once

#include <QWidget>

class LoadingView;
class QHBoxLayout;
class QPushButton;

// The foot of an editor sheet, right-aligned 24 points apart: a flat "Cancel" and a rounded commit button
// ("Save" or "Create") that shows dimmed while there is nothing to commit and a spinner over its label
// while the request runs.
class FormButtons : public QWidget
{
    Q_OBJECT
public:
    FormButtons(const QString &commitText, QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *commitButton() const { return m_commit; }
    QHBoxLayout *row() const { return m_row; }

    // `enabled`: the commit button takes a press; `ready`: there is something to commit (else dimmed);
    // `busy`: the request runs.
    void setState(bool enabled, bool ready, bool busy);

private:
    QHBoxLayout *m_row;
    QPushButton *m_cancel;
    QPushButton *m_commit;
    LoadingView *m_spinner;
};
