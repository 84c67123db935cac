#pragma once

#include "Widgets/TextInput/AICustomTextFieldStateData.h"

#include <QPointer>
#include <QWidget>

class AITextField;

// The single-line input of the side bar and the quick-ask panel: an AITextField whose settings and events
// live in the owner's state object. `text` is the field's binding: the field writes every edit into it,
// and the owner writes it to change the field.
class AICustomTextField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    using StateData = AICustomTextFieldStateData;

    explicit AICustomTextField(StateData *stateData, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Writes the binding from outside (the owner) and refreshes.
    void setText(const QString &text);
    // Applies the state's settings and the bound text to the field.
    void refresh();

    AITextField *field() const { return m_field; }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    void writeBinding(const QString &text);

    QPointer<StateData> m_stateData;
    AITextField *m_field = nullptr;
    QString m_text;
};
