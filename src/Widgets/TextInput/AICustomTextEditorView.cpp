/*
 * Stacks a text view over a placeholder label and binds both to the owner's state and controller.
 * Text flows two ways: the controller's signals update m_text and editingIndex, while setText
 * changes m_text and refresh pushes it to the controller. Comparing values on both sides stops the
 * loop. Each refresh also schedules a focus step, which acts once until the state's autoFocus is
 * turned off.
 */
#include "Widgets/TextInput/AICustomTextEditorView.h"

#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/Style/NamedColor.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace {
constexpr int kAutoFocusDelayMs = 250;
constexpr int kPlaceholderInset = 5;
} // namespace

AICustomTextEditorView::AICustomTextEditorView(AICustomTextEditorController *controller,
                                               const StateData &stateData, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_stateData(stateData)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The placeholder sits behind the transparent text view.
    m_placeholder = new QLabel(m_stateData.placeholderString, this);
    m_placeholder->setObjectName(QStringLiteral("placeholder"));
    m_placeholder->setTextInteractionFlags(Qt::NoTextInteraction);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->setContentsMargins(kPlaceholderInset, 0, 0, 0);
    m_placeholder->setMinimumHeight(20);
    m_placeholder->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_placeholder, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    m_textView = new MyTextView(this);
    // Both widgets share one grid cell; the text view is created later and so lies on top.
    layout->addWidget(m_textView, 0, 0);

    if (controller) {
        controller->attach(m_textView, m_placeholder);
        connect(controller, &AICustomTextEditorController::changeSubject, this, [this](const QString &text) {
            // The controller publishes a user edit twice and may repeat an unchanged text, so only
            // a real change is passed on.
            if (text == m_text)
                return;
            m_text = text;
            Q_EMIT textChanged(m_text);
        });
        connect(controller, &AICustomTextEditorController::changeIndexSubject, this, [this](int index) {
            if (index == m_editingIndex)
                return;
            m_editingIndex = index;
            Q_EMIT editingIndexChanged(m_editingIndex);
        });
    }
    m_placeholder->setHidden(!m_text.isEmpty());
    refresh();
}

void AICustomTextEditorView::setText(const QString &text)
{
    if (text != m_text) {
        // Stored before refresh(), so when the controller publishes this text back it compares
        // equal and textChanged is not emitted again.
        m_text = text;
        Q_EMIT textChanged(m_text);
    }
    refresh();
}

void AICustomTextEditorView::refresh()
{
    NamedColor::setRole(m_placeholder, QPalette::PlaceholderText, m_stateData.placeholderColor);
    NamedColor::setRole(m_textView, QPalette::Text, m_stateData.textColor);
    m_placeholder->setFont(m_stateData.font);
    m_textView->setFont(m_stateData.font);
    // isDisable wins when set: false makes the editor editable even if isEditable is false.
    m_textView->setReadOnly(!(m_stateData.isDisable ? !*m_stateData.isDisable : m_stateData.isEditable));
    if (m_controller) {
        m_controller->maxCharacters = m_stateData.maxCharacters;
        m_controller->returnKeyboardShortcuts = m_stateData.returnKeyboardShortcuts;
        m_controller->newlineKeyboardShortcuts = m_stateData.newlineKeyboardShortcuts;
        // Skipping equal text keeps the caret and undo history when only the style changed.
        if (m_textView->toPlainText() != m_text)
            m_controller->setText(m_text);
    }
    QTimer::singleShot(kAutoFocusDelayMs, this, &AICustomTextEditorView::autoFocusStep);
}

void AICustomTextEditorView::autoFocusStep()
{
    if (!m_controller)
        return;
    // The controller's flag remembers that focus was already given, so later refreshes do not pull
    // it back after the user moves on. The flag lives in the controller, so a view made anew for
    // the same controller respects it too.
    if (m_stateData.autoFocus && !m_controller->autoFocus) {
        QWidget *active = QApplication::activeWindow();
        QWidget *focused = active ? active->focusWidget() : nullptr;
        if (focused != m_textView) {
            m_controller->autoFocus = true;
            m_textView->focus();
            return;
        }
    }
    // Reached when no focus move is due. A false state clears the flag, so turning autoFocus on
    // later works again.
    m_controller->autoFocus = m_stateData.autoFocus;
}
