/*
 * Registers the factories for the chat input's prompt picker and prompt buttons. An open picker
 * and its input stay linked both ways: search text flows to the picker, and its closing flows
 * back.
 */
#include "Shell/PromptPickerSeams.h"

#include "Models/Chat/KSChatInputViewModel.h"
#include "Views/Chat/Input/InputPickerPopovers.h"
#include "Views/Chat/Input/KSChatInputView.h"
#include "Views/Prompts/KSAddPromptAndRobot.h"
#include "Views/Prompts/OrbelBarPromptView.h"

#include <QPointer>

void PromptPickerSeams::install()
{
    InputPickerPopovers::promptPicker() =
        [](const InputPickerPopovers::PromptPickerRequest &request) -> QWidget * {
        // Without an input model or prompt data there is no picker, and the caller gets null.
        if (!request.model || !request.promptData)
            return nullptr;
        QPointer<KSChatInputViewModel> input(request.model);
        auto *picker =
            new OrbelBarPromptView(request.user, *request.promptData, request.controller, input->searchKey());
        OrbelBarPromptViewModel *model = picker->model();
        // The constructor took the current search key; this passes on the later ones.
        QObject::connect(input, &KSChatInputViewModel::searchKeyChanged, model,
                         &OrbelBarPromptViewModel::setSearchKey);
        QObject::connect(model, &OrbelBarPromptViewModel::showViewChanged, input, [input](bool show) {
            if (!show && input)
                input->setShowPrompts(false);
        });
        return picker;
    };
    KSChatInputView::pieces().promptButtons = [](KSChatInputView &input) -> QWidget * {
        return new KSAddPromptAndRobot(input.editorController(), input.model());
    };
}
