#pragma once

#include <QFont>
#include <QMargins>
#include <QWidget>

class AICustomTextEditorView;
class AICustomTextField;
class QLabel;

// A titled text field of an editor sheet: the title (16 semibold by default) with its required mark, the
// input on a rounded box ("mac-input" by default) and the count of characters left (10 points), which the
// owner sets from its model. One line puts the counter under the box, many lines in the box's lower right
// corner. The input cuts at `maxCharacters`; the owner's model decides the counter's text and colour. A
// read-only field shows its text without a counter.
class CounterField : public QWidget
{
    Q_OBJECT
public:
    enum class Lines { one, many };

    struct Setup
    {
        QString title;
        bool required = true;
        // "Name *" rather than "Name*".
        bool spacedMark = false;
        // 0 leaves the title its own height.
        int titleHeight = 20;
        QString placeholder;
        int maxCharacters = 0;
        int boxHeight = 46;
        // Where the text sits in its box.
        QMargins textMargins{17, 0, 17, 0};
        // The counter's distance from the trailing edge (of the field on one line, of the box on many).
        int counterInset = 12;
        // The look: font sizes in pixels, colours from the named colour table, the space under the title.
        int titleSize = 16;
        QFont::Weight titleWeight = QFont::DemiBold;
        QString titleColour = QStringLiteral("mac-text-light");
        int titleGap = 12;
        int textSize = 16;
        QString textColour = QStringLiteral("mac-text-light");
        QString boxColour = QStringLiteral("mac-input");
        int boxRadius = 12;
        bool readOnly = false;
    };

    CounterField(Lines lines, const Setup &setup, QWidget *parent = nullptr);

    // The input: the single-line field on one line, the editor on many (the other is null).
    AICustomTextField *textField() const { return m_field; }
    AICustomTextEditorView *textEditor() const { return m_editor; }
    QLabel *counter() const { return m_counter; }

    QString text() const;
    // Shows `text` unless the input holds it already (the model may have cut what was typed).
    void setText(const QString &text);
    // `colour` is a name of the named colour table.
    void setCounter(const QString &text, const QString &colour);

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_box;
    QString m_boxColour;
    int m_boxRadius;
    AICustomTextField *m_field = nullptr;
    AICustomTextEditorView *m_editor = nullptr;
    QLabel *m_counter;
};
