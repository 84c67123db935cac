#pragma once

#include "Models/Settings/ShortcutRecorder.h"

#include <QWidget>

class QPushButton;
class QToolButton;

// One hot-key row's box on the Shortcuts page (198 by 34): the row's text (in "mac-premium" while it
// records) and, in the normal state, the clear button. A click anywhere on it starts the row's recording.
class ShortcutRecorderBox : public QWidget
{
    Q_OBJECT
public:
    ShortcutRecorderBox(ShortcutRecorder &recorder, ShortcutRecorder::Row row, QWidget *parent = nullptr);

    QPushButton *textButton() const { return m_text; }
    QToolButton *clearButton() const { return m_clear; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void refresh();

    ShortcutRecorder &m_recorder;
    ShortcutRecorder::Row m_row;
    QPushButton *m_text;
    QToolButton *m_clear;
};
