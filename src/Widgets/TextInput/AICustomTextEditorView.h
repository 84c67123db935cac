#pragma once

#include "Widgets/TextInput/AICustomTextEditorStateData.h"

#include <QPointer>
#include <QWidget>

class AICustomTextEditorController;
class QLabel;

// The multi-line text box in which messages, prompts and descriptions are written: a text view over a
// placeholder label, driven by the owner's controller. `text` and `editingIndex` follow every change the
// controller publishes; the owner writes `text` to change what the editor shows.
class AICustomTextEditorView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int editingIndex READ editingIndex NOTIFY editingIndexChanged)
public:
    class MyTextView;
    using StateData = AICustomTextEditorStateData;

    // The state's placeholder text is read here, once.
    AICustomTextEditorView(AICustomTextEditorController *controller, const StateData &stateData = {},
                           QWidget *parent = nullptr);

    StateData &stateData() { return m_stateData; }
    // Applies the state and the bound text to the editor, then runs the automatic focus 0.25 s later.
    void refresh();

    QString text() const { return m_text; }
    // Writes the binding from outside (the owner) and refreshes.
    void setText(const QString &text);
    int editingIndex() const { return m_editingIndex; }

    MyTextView *textView() const { return m_textView; }
    QLabel *placeholderLabel() const { return m_placeholder; }

Q_SIGNALS:
    void textChanged(const QString &text);
    void editingIndexChanged(int index);

private:
    void autoFocusStep();

    QPointer<AICustomTextEditorController> m_controller;
    StateData m_stateData;
    MyTextView *m_textView = nullptr;
    QLabel *m_placeholder = nullptr;
    QString m_text;
    int m_editingIndex = 0;
};
