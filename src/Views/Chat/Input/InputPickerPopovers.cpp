/*
 * Connects a chat input's model and text editor to two popovers, one for bots and one for prompts.
 * Editor text goes to m_picking, while the model's show flags open and close the popovers through
 * present. A popover that closes on its own lowers its flag again, so the model and the screen
 * agree. Both popovers hang on one invisible anchor, which is moved into place before each
 * opening, and take their content from the two make methods.
 */
#include "Views/Chat/Input/InputPickerPopovers.h"

#include "Store/Entities/AIDataChatGroup.h"
#include "Views/Bots/KSRobotListView.h"
#include "Views/Chat/Input/KSChatInputView.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"
#include "Widgets/Popover/KSPopViewModeifer.h"

#include <QTextCursor>

namespace {
// Both lists stand above the input box, their left edge at the anchor's: they cover neither the draft nor
// the column left of the input, and a list that shrinks while filtering stays where it was.
KSParameter listParameters()
{
    KSParameter parameters;
    parameters.alignment = KSParameter::Alignment::top;
    parameters.secondAlignment = KSParameter::SecondAlignment::topOrLeft;
    parameters.popType = KSParameter::PopType::pop;
    parameters.closeWhenOutsideWindowClick = true;
    return parameters;
}
} // namespace

// Gives the picking logic its access to the text editor through the controller. The text view is
// fetched anew at each call because there may be none; reading then yields an empty text and
// position 0. The controller itself must not be null and must outlive this object.
class InputPickerPopovers::ControllerEditor : public KSChatInputPicking::Editor
{
public:
    explicit ControllerEditor(AICustomTextEditorController *controller)
        : m_controller(controller)
    {}
    QString text() const override
    {
        auto *view = m_controller->textView();
        return view ? view->toPlainText() : QString();
    }
    int selectionLocation() const override
    {
        // With text selected this is where the selection begins, whichever end the caret is at.
        auto *view = m_controller->textView();
        return view ? view->textCursor().selectionStart() : 0;
    }
    void replaceCharacters(int start, int length, const QString &string,
                           std::function<void()> completion) override
    {
        m_controller->replaceCharacters(start, length, string, completion);
    }
    void focus() override
    {
        auto *view = m_controller->textView();
        if (view && view->window())
            view->setFocus(Qt::OtherFocusReason);
    }

private:
    AICustomTextEditorController *m_controller;
};

// One picker factory serves the whole process. It is returned by reference so that a caller can
// assign it, and it stays empty until then, which the code below tests before calling it.
std::function<QWidget *(const InputPickerPopovers::PromptPickerRequest &request)> &
InputPickerPopovers::promptPicker()
{
    static std::function<QWidget *(const PromptPickerRequest &request)> registered;
    return registered;
}

// The order of the members matters: m_picking takes a reference to the editor adapter, and both
// popovers take the anchor, so those must be constructed first.
InputPickerPopovers::InputPickerPopovers(KSChatInputView &input, AIUser *user)
    : QObject(&input)
    , m_input(input)
    , m_user(user)
    , m_editor(std::make_unique<ControllerEditor>(input.editorController()))
    , m_picking(new KSChatInputPicking(*input.model(), *m_editor, this))
    , m_anchor(new QWidget(input.editor()))
    , m_robotPopover(new KSPopViewModeifer(m_anchor, listParameters(), [this] { return makeRobotList(); }))
    , m_promptPopover(
          new KSPopViewModeifer(m_anchor, listParameters(), [this] { return makePromptPicker(); }))
{
    m_anchor->setObjectName(QStringLiteral("pickerAnchor"));
    // The anchor lies inside the editor, so it lets mouse events through and sits below its
    // siblings; otherwise it could catch clicks meant for the text.
    m_anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anchor->lower();
    KSChatInputViewModel *model = input.model();
    connect(input.editorController(), &AICustomTextEditorController::changeSubject, m_picking,
            [this](const QString &text) { m_picking->editorTextChanged(text); });
    // A list that cannot be shown is no list: the model hears so, and Return, the send button and the
    // arrow keys stay with the editor.
    connect(model, &KSChatInputViewModel::showModelRobotsChanged, this, [this](bool show) {
        // Only a group chat has bots to mention: any other recipient's popover has no content.
        AIDataContact *recipient = m_input.model()->recipient();
        // The cast gives null for a missing recipient as well as for one that is not a group, so
        // both cases take the flag back.
        if (show && !dynamic_cast<AIDataChatGroup *>(recipient))
            m_input.model()->setShowModelRobots(false);
        else
            present(m_robotPopover, show);
    });
    connect(model, &KSChatInputViewModel::showPromptsChanged, this, [this](bool show) {
        if (show && !promptPicker())
            m_input.model()->setShowPrompts(false);
        else
            present(m_promptPopover, show);
    });
    connect(model, &KSChatInputViewModel::searchKeyChanged, this, [this](const QString &key) {
        // Filters an existing list as the user types. A key that arrives before the list is built
        // is not lost, since makeRobotList reads the current one.
        if (m_robotList)
            m_robotList->model()->setSearchKey(key);
    });
    // A click outside closes the popover without touching the model. Without this the flag would
    // stay up with no list on screen.
    connect(m_robotPopover, &KSPopViewModeifer::isPresentedChanged, this, [this](bool shown) {
        if (!shown)
            m_input.model()->setShowModelRobots(false);
    });
    connect(m_promptPopover, &KSPopViewModeifer::isPresentedChanged, this, [this](bool shown) {
        if (!shown)
            m_input.model()->setShowPrompts(false);
    });
}

// Defined here because the unique_ptr needs the complete ControllerEditor type to delete it.
InputPickerPopovers::~InputPickerPopovers() = default;

KSRobotListView *InputPickerPopovers::robotList() const
{
    return m_robotList;
}

void InputPickerPopovers::present(KSPopViewModeifer *popover, bool show)
{
    // The anchor is placed before the popover is presented, so the popover opens at the current
    // position. It is left alone on hiding.
    if (show)
        m_anchor->setGeometry(m_input.popoverAnchor().toRect());
    popover->setIsPresented(show);
}

QWidget *InputPickerPopovers::makeRobotList()
{
    auto *group = dynamic_cast<AIDataChatGroup *>(m_input.model()->recipient());
    if (!group)
        return new QWidget;
    // The guarded pointer goes null when the list is deleted, so robotList() and the search key
    // handler never touch a dead list.
    m_robotList = new KSRobotListView(KSRobotListView::RobotListType::atRobot, group->people(),
                                      m_input.model()->environment().status);
    m_robotList->setController(m_input.editorController());
    // Starts the list with what has been typed so far, for instance when it is built after the
    // first letters of a name.
    m_robotList->model()->setSearchKey(m_input.model()->searchKey());
    // The list closes itself once a bot is chosen, or when it has none to offer.
    connect(m_robotList->model(), &KSRobotListViewModel::showListViewChanged, this, [this](bool show) {
        if (!show)
            m_input.model()->setShowModelRobots(false);
    });
    return m_robotList;
}

QWidget *InputPickerPopovers::makePromptPicker()
{
    const auto &make = promptPicker();
    KSChatInputViewModel *model = m_input.model();
    // The braces fill PromptPickerRequest by position, so this order must match the order of its
    // fields. A factory that is unset or returns null leads to an empty widget, so the popover
    // still gets content.
    QWidget *picker =
        make ? make({model, m_input.editorController(), m_picking->promptData(), m_user, model->contact()})
             : nullptr;
    return picker ? picker : new QWidget;
}
