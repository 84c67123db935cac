/*
 * Builds the header row and ties its field to the manager's `resultPageInput` in both directions:
 * typing writes to the manager, and the manager's `changed` signal writes back when the texts
 * differ. Return and the editor commands arrive through the shared input state and are passed on
 * to the model. The back button and the chip are decided once, while the header is built, so their
 * getters return null for as long as the header lives if the model did not ask for them.
 */
#include "Views/QuickAsk/HeaderSearchView.h"

#include "Foundation/DelayScheduler.h"
#include "Models/QuickAsk/FastSmartSearchResultModel.h"
#include "Views/Prompts/KSPromptIcon.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/OnLookChange.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AITextField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kFieldHeight = 22;
constexpr int kMaxCharacters = 6000;

QWidget *makeChip(AIPrompt *prompt, QWidget *parent)
{
    auto *chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("resultPromptChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setFixedHeight(26);
    ThemedStyleSheet::apply(chip, QStringLiteral("#resultPromptChip { background-color: @mac-bg-1; "
                                                 "border-radius: 4px; } "
                                                 "QLabel { color: @mac-main-default; font-size: 16px; }"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    auto *icon = new KSPromptIcon(prompt, AppPalette::color(QStringLiteral("mac-main-default")), chip);
    // The icon holds a finished colour rather than a palette name, so it has to be given the
    // colour again whenever the look changes. The labels get theirs from the themed style sheet.
    OnLookChange::follow(
        icon, [icon] { icon->setRenderColor(AppPalette::color(QStringLiteral("mac-main-default"))); });
    row->addWidget(icon);
    auto *title = new QLabel(prompt->localizedName(), chip);
    // A prompt's name is shown as it is written: without this, QLabel would guess the format and
    // could render markup in it.
    title->setTextFormat(Qt::PlainText);
    row->addWidget(title);
    return chip;
}
} // namespace

HeaderSearchView::HeaderSearchView(FastSmartSearchResultModel &model,
                                   AICustomTextFieldStateData *inputStateData, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("HeaderSearchView"));
    FastSmartSearchManage &manager = model.manager();
    setFixedHeight(model.headerHeight());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);

    if (model.showsBackButton()) {
        m_back = new QPushButton(this);
        m_back->setObjectName(QStringLiteral("resultBack"));
        m_back->setIcon(NamedImage::icon(QStringLiteral("fast_smart_search_back")));
        m_back->setIconSize(NamedImage::size(QStringLiteral("fast_smart_search_back")));
        m_back->setToolTip(tr("Back"));
        PlainBorderlessButtonStyle::apply(m_back);
        connect(m_back, &QPushButton::clicked, this, [this] { m_model.back(); });
        row->addWidget(m_back);
    }
    if (model.showsPromptChip()) {
        m_chip = makeChip(manager.aiPrompt(), this);
        row->addWidget(m_chip);
    }

    // The state is written before the field is made.
    QFont font = inputStateData->font;
    // Only the size is changed on a copy of the state's font, so its family and other traits stay.
    font.setPixelSize(16);
    inputStateData->font = font;
    inputStateData->textColor = QStringLiteral("mac-text-header");
    inputStateData->placeholderString = model.placeholder();
    inputStateData->placeholderColor = QStringLiteral("mac-qa-placeholder");
    inputStateData->maxCharacters = kMaxCharacters;
    inputStateData->returnKeyboardShortcuts =
        QList<KeyCombo>{KeyCombo::fromQt(QKeyCombination(Qt::Key_Return))};
    m_field = new AICustomTextField(inputStateData, this);
    m_field->setFixedHeight(kFieldHeight);
    // Filled before `textChanged` is connected below, so this first text is not written straight
    // back to the manager.
    m_field->setText(manager.resultPageInput());
    auto *fieldColumn = new QVBoxLayout;
    // The 3 points on top push the field slightly below the row's middle. The left inset of 8
    // applies only when the model asks for it.
    fieldColumn->setContentsMargins(model.insetsField() ? 8 : 0, 3, 0, 0);
    fieldColumn->addWidget(m_field);
    row->addLayout(fieldColumn, 1);

    connect(m_field, &AICustomTextField::textChanged, this,
            [this](const QString &text) { m_model.manager().setResultPageInput(text); });
    connect(&manager, &FastSmartSearchManage::changed, this, &HeaderSearchView::followManager);
    connect(inputStateData, &AICustomTextFieldStateData::returnKeySubject, this,
            [this] { m_model.returnPressed(); });
    connect(inputStateData, &AICustomTextFieldStateData::commandSelectorSubject, this,
            [this](EditorCommand command) { m_model.editorCommand(command); });
    // The inner text field is looked up when the delay is over, not now, and the focus is skipped
    // if there is none by then.
    model.scheduler().schedule(FastSmartSearchResultModel::focusDelayMs, this, [this] {
        if (m_field->field() && m_field->window())
            m_field->field()->setFocus(Qt::OtherFocusReason);
    });
}

// The comparison ends the round trip: typing "a" stores "a" in the manager, and if that raises
// `changed`, this finds equal texts and leaves the field alone. A text set from elsewhere differs
// and is copied in.
void HeaderSearchView::followManager()
{
    const QString &input = m_model.manager().resultPageInput();
    if (m_field->text() != input)
        m_field->setText(input);
}
