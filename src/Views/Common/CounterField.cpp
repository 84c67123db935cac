/*
 * Builds a titled text input with a character counter and paints the rounded box behind it. The
 * constructor makes either a single-line field or an editor, and text() and setText() go to
 * whichever exists. Typing leaves through textChanged; the owner answers with setCounter(), since
 * the count is not worked out here. The setup is read during construction, and just the box's
 * colour and radius are kept for painting.
 */
#include "Views/Common/CounterField.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedColor.h"
#include "Widgets/Style/PixelFont.h"
#include "Widgets/Style/PlainLabel.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AICustomTextFieldStateData.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

CounterField::CounterField(Lines lines, const Setup &setup, QWidget *parent)
    : QWidget(parent)
    , m_boxColour(setup.boxColour)
    , m_boxRadius(setup.boxRadius)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The title in the form's text colour, the required mark right after it.
    auto *title = new QWidget(this);
    if (setup.titleHeight > 0)
        title->setFixedHeight(setup.titleHeight);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    const QFont titleFont = pixelFont(setup.titleSize, setup.titleWeight);
    const QString titleText = setup.spacedMark ? setup.title + QLatin1Char(' ') : setup.title;
    titleRow->addWidget(plainLabel(titleText, titleFont, setup.titleColour, title));
    if (setup.required)
        titleRow->addWidget(plainLabel(QStringLiteral("*"), titleFont, QStringLiteral("mac-require"), title));
    titleRow->addStretch();
    column->addWidget(title);
    // With the default setup the title and gap put the box 20 + 12 = 32 points down, and its 46
    // end it at 78.
    column->addSpacing(setup.titleGap);

    m_box = new QWidget(this);
    m_box->setFixedHeight(setup.boxHeight);
    const QFont textFont = pixelFont(setup.textSize, QFont::Normal);
    const QString &textColour = setup.textColour;
    const QString placeholderColour = QStringLiteral("mac-text-placeholder");
    if (lines == Lines::one) {
        auto *state = new AICustomTextFieldStateData(this);
        state->font = textFont;
        state->textColor = textColour;
        state->placeholderString = setup.placeholder;
        state->placeholderColor = placeholderColour;
        state->maxCharacters = setup.maxCharacters;
        // isDisable has the opposite sense of the editor's isEditable below, which therefore takes
        // the negated flag.
        state->isDisable = setup.readOnly;
        auto *row = new QHBoxLayout(m_box);
        row->setContentsMargins(setup.textMargins);
        m_field = new AICustomTextField(state, m_box);
        row->addWidget(m_field);
        connect(m_field, &AICustomTextField::textChanged, this, &CounterField::textChanged);
        column->addWidget(m_box);
        // Made for a read-only field too, so setCounter() always has a label; it then stays out of
        // the layout and is hidden at the end.
        m_counter = plainLabel(QString(), pixelFont(10, QFont::Normal), QString(), this);
        if (!setup.readOnly) {
            column->addSpacing(5);
            column->addWidget(m_counter, 0, Qt::AlignRight);
        }
    } else {
        AICustomTextEditorView::StateData state;
        state.maxCharacters = setup.maxCharacters;
        state.font = textFont;
        state.textColor = textColour;
        state.placeholderString = setup.placeholder;
        state.placeholderColor = placeholderColour;
        state.isEditable = !setup.readOnly;
        auto *inside = new QVBoxLayout(m_box);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->setSpacing(0);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(setup.textMargins);
        m_editor = new AICustomTextEditorView(new AICustomTextEditorController(this), state, m_box);
        row->addWidget(m_editor);
        // The stretch gives the editor the height the counter leaves, which keeps the counter at
        // the bottom of the box.
        inside->addLayout(row, 1);
        connect(m_editor, &AICustomTextEditorView::textChanged, this, &CounterField::textChanged);
        column->addWidget(m_box);
        m_counter = plainLabel(QString(), pixelFont(10, QFont::Normal), QString(), m_box);
        inside->addWidget(m_counter, 0, Qt::AlignRight);
    }
    // The margins belong to the label itself, so the 8 points below the text sit inside the box on
    // many lines and under it on one.
    m_counter->setContentsMargins(0, 0, setup.counterInset, 8);
    if (setup.readOnly)
        m_counter->hide();
}

QString CounterField::text() const
{
    // The constructor sets exactly one of the two pointers, so no field means an editor.
    return m_field ? m_field->text() : m_editor->text();
}

void CounterField::setText(const QString &text)
{
    // An owner that writes the same text back from textChanged ends here, leaving the input
    // untouched.
    if (text == this->text())
        return;
    if (m_field)
        m_field->setText(text);
    else
        m_editor->setText(text);
}

void CounterField::setCounter(const QString &text, const QString &colour)
{
    m_counter->setText(text);
    NamedColor::setRole(m_counter, QPalette::WindowText, colour);
}

void CounterField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // m_box is a direct child, so its geometry is already in this widget's coordinates; the box is
    // painted here, beneath the child widgets.
    box.addRoundedRect(QRectF(m_box->geometry()), m_boxRadius, m_boxRadius);
    painter.fillPath(box, AppPalette::color(m_boxColour));
}
