/*
 * Turns clicks on two buttons into characters typed in the chat editor; the buttons carry out no
 * command of their own. refresh() derives their visibility, spacing and enabled state from the
 * chat input model, at construction and again on its changed signal. The controller and the model
 * are held by guarded pointers, so either may be destroyed before this row: a click without the
 * controller types nothing, and one without the model types but reports no caret.
 */
#include "Views/Prompts/KSAddPromptAndRobot.h"

#include "Foundation/KSParameter.h"
#include "Models/Chat/KSChatInputViewModel.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/PromptText.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"

#include <QHBoxLayout>

namespace {
constexpr int leadingInset = 16;
constexpr int groupGap = 8;
constexpr int singleGap = 10;
constexpr int robotGap = 10;

KSParameter tipParameters()
{
    KSParameter parameters;
    parameters.space = 5;
    parameters.offset = QPointF(0, 0);
    parameters.alignment = KSParameter::Alignment::top;
    parameters.secondAlignment = KSParameter::SecondAlignment::middle;
    parameters.popType = KSParameter::PopType::tip;
    parameters.closeWhenOutsideWindowClick = true;
    parameters.closeWhenOutsideArea = false;
    parameters.isFliped = false;
    parameters.inwardContraction = QPointF(0, 0);
    return parameters;
}

// `tip` is the English key the tip translates; `accessibleName` its translation.
ContentButton *imageButton(const QString &name, const QString &image, const QString &tip,
                           const QString &accessibleName, QWidget *parent)
{
    auto *button = new ContentButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NamedImageLabel(image, {}, button));
    // The key is copied into the callback, which can run after this function and its arguments are
    // gone.
    new KSHoverMessgaeViewModeifer(button, tipParameters(), [tip] { return new PromptText(tip); });
    return button;
}
} // namespace

KSAddPromptAndRobot::KSAddPromptAndRobot(AICustomTextEditorController *controller,
                                         KSChatInputViewModel *model, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_model(model)
{
    setObjectName(QStringLiteral("KSAddPromptAndRobot"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(leadingInset, 0, 0, 0);
    row->setSpacing(0);
    // QT_TRANSLATE_NOOP marks the key for translation but leaves it in English for the tip to look
    // up; tr() gives the accessible name already translated.
    m_prompt = imageButton(QStringLiteral("addPrompt"), QStringLiteral("mac-input-add-prompt"),
                           QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "Prompts")), tr("Prompts"), this);
    row->addWidget(m_prompt);
    // A widget rather than plain spacing, because refresh() changes its width between 8 and 10.
    m_promptGap = new QWidget(this);
    m_promptGap->setFixedSize(singleGap, 1);
    row->addWidget(m_promptGap);
    m_robot = imageButton(QStringLiteral("addRobot"), QStringLiteral("mac-input-add-robot"),
                          QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "Mention bot")), tr("Mention bot"),
                          this);
    row->addWidget(m_robot);
    row->addSpacing(robotGap);
    auto *divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("promptButtonsDivider"));
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setFixedSize(1, 14);
    ThemedStyleSheet::apply(divider,
                            QStringLiteral("#promptButtonsDivider { background-color: @mac-stroke-1; }"));
    row->addWidget(divider, 0, Qt::AlignVCenter);

    connect(m_prompt, &QAbstractButton::clicked, this, [this] { typeTrigger(m_controller, m_model, u'/'); });
    connect(m_robot, &QAbstractButton::clicked, this, [this] { typeTrigger(m_controller, m_model, u'@'); });
    // Without a model the row stays as refresh() first leaves it: prompt button enabled, mention
    // button hidden.
    if (model)
        connect(model, &KSChatInputViewModel::changed, this, &KSAddPromptAndRobot::refresh);
    refresh();
}

bool KSAddPromptAndRobot::typeTrigger(AICustomTextEditorController *controller, KSChatInputViewModel *model,
                                      QChar trigger)
{
    QTextEdit *view = controller ? controller->textView() : nullptr;
    if (!view)
        return false;
    if (view->window())
        view->setFocus(Qt::OtherFocusReason);
    const QTextCursor selection = view->textCursor();
    // Without a selection, start and end coincide and the length is 0, a plain insertion. With 3
    // to 7 selected, the 4 characters from 3 on are replaced.
    const int start = selection.selectionStart();
    // The space keeps the trigger from joining the word before it: "hi" becomes "hi /".
    controller->replaceCharacters(start, selection.selectionEnd() - start, QStringLiteral(" ") + trigger);
    // The cursor is asked for anew, after the edit, so the model gets the caret behind the
    // trigger: typed at position 2, that is 4.
    if (model)
        model->setEditingIndex(view->textCursor().selectionStart());
    return true;
}

void KSAddPromptAndRobot::refresh()
{
    // The recipient's type alone makes a chat a group; a missing model or recipient counts as
    // none.
    const bool group = m_model && dynamic_cast<AIDataChatGroup *>(m_model->recipient());
    const bool image = m_model && KSChatInputViewModel::hasAttachedImage(m_model->contact());
    m_robot->setVisible(group);
    // A hidden button takes no room in the row. Outside a group the divider therefore stands 10 +
    // 10 = 20 after the prompt button; in a group there are 8 before the mention button and 10
    // after it.
    m_promptGap->setFixedWidth(group ? groupGap : singleGap);
    m_prompt->setEnabled(!image);
    m_robot->setEnabled(!image);
}
