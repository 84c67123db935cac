/*
 * Builds the rename dialog: a text field in a hand-painted box, a counter laid over the box's
 * trailing end, and Cancel and Save below. Typed text and titles set by code both pass through
 * setTitle, which stores the title, brings the field into line, recounts and announces the change.
 * Buttons and shortcuts alike end in answer, which hands the callback a bool. The dialog neither
 * closes itself nor passes the title along there.
 */
#include "Views/Sidebar/History/HistoryEditView.h"

#include "Foundation/Text/PerceivedCharacters.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AITextField.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr qreal boxRadius = 8;
} // namespace

HistoryEditView::HistoryEditView(const QString &title, std::function<void(bool)> callback, bool focused,
                                 int count, QWidget *parent)
    : HistoryDialogCard(parent)
    , m_callback(std::move(callback))
    , m_inputStateData(new AICustomTextFieldStateData(this))
    , m_field(nullptr)
    , m_counter(new QLabel)
    , m_focused(focused)
    , m_count(count)
{
    setObjectName(QStringLiteral("HistoryEditView"));
    auto *heading = new QLabel(tr("Edit title"));
    heading->setObjectName(QStringLiteral("dialogTitle"));
    titleRow()->addWidget(heading);
    titleRow()->addStretch();

    QFont font = m_inputStateData->font;
    font.setPixelSize(14);
    m_inputStateData->font = font;
    m_inputStateData->textColor = QStringLiteral("mac-text-header");
    m_inputStateData->placeholderString = tr("Enter title");
    m_inputStateData->placeholderColor = QStringLiteral("mac-text-subtitle");
    m_inputStateData->maxCharacters = maxCharacters;
    m_field = new AICustomTextField(m_inputStateData);
    m_field->setFixedHeight(18);

    // The box is drawn by the dialog (paintEvent): a style sheet on it would reach the field and its font.
    m_box = new QWidget;
    m_box->setObjectName(QStringLiteral("fieldBox"));
    m_box->setFixedHeight(34);
    auto *boxRow = new QHBoxLayout(m_box);
    // The 34-point box less 8 above and 8 below leaves exactly the field's 18 points. The wide
    // trailing margin keeps long text from running under the counter.
    boxRow->setContentsMargins(12, 8, 73, 8);
    boxRow->setSpacing(4);
    boxRow->addWidget(m_field);

    m_counter->setObjectName(QStringLiteral("counter"));
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setContentsMargins(0, 0, 12, 0);
    ThemedStyleSheet::apply(m_counter,
                            QStringLiteral("QLabel { color: @mac-text-subtitle; font-size: 14px; }"));
    // Box and counter share grid cell 0,0, so they overlap instead of standing side by side.
    auto *stack = new QGridLayout;
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_box, 0, 0);
    stack->addWidget(m_counter, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    middleRow()->addLayout(stack);

    connect(m_field, &AICustomTextField::textChanged, this, &HistoryEditView::setTitle);
    connect(addButton(ButtonKind::cancel, tr("Cancel")), &QPushButton::clicked, this,
            [this] { answer(false); });
    connect(addButton(ButtonKind::save, tr("Save")), &QPushButton::clicked, this, [this] { answer(true); });
    buttonRow()->addWidget(
        onKeyboardShortcut(this, QKeySequence(Qt::Key_Escape), [this](auto) { answer(false); }));
    buttonRow()->addWidget(
        onKeyboardShortcut(this, QKeySequence(Qt::Key_Return), [this](auto) { answer(true); }));

    // Shows the count given by the host first. For an empty title in an empty field setTitle
    // returns at once and that count stays; otherwise it is worked out again from the title.
    m_counter->setText(counterText());
    setTitle(title);
    // The caret starts before the title, so a title longer than the box shows its beginning.
    m_field->field()->setCursorPosition(0);
}

void HistoryEditView::setTitle(const QString &title)
{
    // Ends the loop between field and dialog: setText below can come back here through
    // textChanged, and by then both the stored title and the field match. This is why m_title is
    // assigned before the field is touched.
    if (title == m_title && m_field->text() == title)
        return;
    m_title = title;
    if (m_field->text() != title)
        m_field->setText(title);
    setCount(int(PerceivedCharacters::count(title)));
    Q_EMIT titleChanged(title);
}

QString HistoryEditView::counterText() const
{
    // The limit is written into the translated string, so a new maxCharacters needs a new string
    // here and in the translations.
    return tr("%1/200").arg(m_count);
}

void HistoryEditView::setCount(int count)
{
    m_count = count;
    m_counter->setText(counterText());
}

void HistoryEditView::answer(bool save)
{
    // Calling an empty std::function throws, so a dialog made without a callback ignores the
    // answer.
    if (m_callback)
        m_callback(save);
}

void HistoryEditView::paintEvent(QPaintEvent *event)
{
    HistoryDialogCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(
        AppPalette::color(m_focused ? QStringLiteral("mac-main-default") : QStringLiteral("mac-stroke-2")),
        1));
    painter.setBrush(Qt::NoBrush);
    // The 1-point pen straddles its path: inset by half a point, a 34-point box is stroked from 0
    // to 34 and nothing spills out.
    const QRectF box = QRectF(m_box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, boxRadius, boxRadius);
}

void HistoryEditView::showEvent(QShowEvent *event)
{
    HistoryDialogCard::showEvent(event);
    // A widget gets a show event whenever it is shown again; the flag lets the first one alone
    // move the keyboard focus.
    if (m_focusRequested)
        return;
    m_focusRequested = true;
    QTimer::singleShot(focusDelayMs, this, [state = QPointer<AICustomTextFieldStateData>(m_inputStateData)] {
        if (state && state->textField && state->textField->window())
            state->textField->setFocus(Qt::OtherFocusReason);
    });
}
