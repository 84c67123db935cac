/*
 * A button with the current language's title that opens a language list in a popover. The
 * TranslateLanguageModel sits in the middle: clicks and shortcut keys go to it, and its signals
 * open the popover, change the title and ask the view to release or restore keyboard focus. The
 * open state is linked in both directions between model and popover. endEditing() remembers the
 * text field it takes focus from, and resumeEditing() gives the focus back to that field.
 */
#include "Views/QuickAsk/TranslateLanguageView.h"

#include "Foundation/KSParameter.h"
#include "Models/QuickAsk/LanguageListState.h"
#include "Models/QuickAsk/TranslateLanguageModel.h"
#include "Views/QuickAsk/LanguageCodesView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextEdit>

namespace {
KSParameter listParameters()
{
    KSParameter parameters;
    parameters.space = 0;
    parameters.offset = QPointF(0, -16);
    parameters.alignment = KSParameter::Alignment::top;
    parameters.secondAlignment = KSParameter::SecondAlignment::middle;
    parameters.popType = KSParameter::PopType::pop;
    parameters.closeWhenOutsideWindowClick = true;
    parameters.closeWhenOutsideArea = false;
    parameters.isFliped = true;
    // Taken from the list view's own constant, so a change to its shadow room carries over to the
    // popover's placement.
    parameters.inwardContraction = QPointF(LanguageCodesView::shadowRoom, LanguageCodesView::shadowRoom);
    return parameters;
}

// A null widget gives false, because qobject_cast passes null through. QPlainTextEdit is not
// derived from QTextEdit, so it needs its own test.
bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget);
}
} // namespace

TranslateLanguageView::TranslateLanguageView(FastSmartSearchManage &manager, SettingsStore &defaults,
                                             QWidget *parent)
    : QWidget(parent)
    , m_model(new TranslateLanguageModel(manager, defaults, this))
    , m_button(new ContentButton(this))
    , m_title(new QLabel(m_model->title(), m_button))
{
    setObjectName(QStringLiteral("TranslateLanguageView"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_button);

    m_button->setObjectName(QStringLiteral("translateLanguageButton"));
    m_button->setFixedHeight(28);
    // 96 in total: 80 for the content plus the 8 of margin that the label layout below leaves on
    // either side.
    m_button->setMinimumWidth(80 + 2 * 8);
    ThemedStyleSheet::apply(m_button,
                            QStringLiteral("#translateLanguageButton { background-color: @mac-bg-popup-1; "
                                           "border: 1px solid @mac-stroke-2; border-radius: 6px; }"));
    m_title->setObjectName(QStringLiteral("translateLanguageTitle"));
    m_title->setTextFormat(Qt::PlainText);
    ThemedStyleSheet::apply(m_title, QStringLiteral("QLabel { color: @mac-text-light; font-size: 14px; "
                                                    "font-weight: 400; padding-bottom: 1px; }"));
    auto *label = new QHBoxLayout(m_button);
    label->setContentsMargins(8, 0, 8, 0);
    label->setSpacing(0);
    label->addWidget(m_title);
    label->addStretch(1);
    label->addSpacing(8);
    label->addWidget(new NamedImageLabel(QStringLiteral("mac-orbel-prompt-up"), {}, m_button));

    // Down, Up and Return reach the list while it is open.
    m_shortcuts = onKeyboardShortcuts(
        m_button, {QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Return)},
        [this](const QKeySequence &key) {
            // Only the first key combination is passed on, and an empty sequence has none.
            if (!key.isEmpty())
                m_model->shortcutKey(key[0]);
        });
    auto enableShortcuts = [this](bool active) {
        for (KeyboardShortcutButton *shortcut : std::as_const(m_shortcuts))
            shortcut->setEnabled(active);
    };
    // The shortcuts start disabled, so the arrows and Return are not taken from other widgets
    // before the list is active. The state's signal then switches them together.
    enableShortcuts(false);
    connect(&m_model->state(), &LanguageListState::isActivationLanguagesChanged, this, enableShortcuts);

    // The callback makes a new list on every call, starting from the language code stored at that
    // moment, and m_list points to the latest one.
    m_popover = new KSPopViewModeifer(m_button, listParameters(), [this] {
        m_list = new LanguageCodesView(m_model->state(), m_model->storageLanguageCode(),
                                       LanguageCode::allCases(), LanguageCodesView::standardShortcuts());
        return m_list.data();
    });
    connect(m_button, &ContentButton::clicked, m_model, &TranslateLanguageModel::buttonClicked);
    connect(m_model, &TranslateLanguageModel::isShowLanguageListChanged, m_popover,
            &KSPopViewModeifer::setIsPresented);
    // The way back from the popover to the model. Without it, a popover that closes by itself
    // would leave the model believing the list is still open.
    connect(m_popover, &KSPopViewModeifer::isPresentedChanged, m_model,
            &TranslateLanguageModel::setIsShowLanguageList);
    connect(m_model, &TranslateLanguageModel::titleChanged, this,
            [this] { m_title->setText(m_model->title()); });
    connect(m_model, &TranslateLanguageModel::endEditing, this, &TranslateLanguageView::endEditing);
    connect(m_model, &TranslateLanguageModel::resumeEditing, this, &TranslateLanguageView::resumeEditing);
}

LanguageCodesView *TranslateLanguageView::list() const
{
    return m_list;
}

// Takes the focus from a text field in the same window and remembers the field. If something else
// has the focus, nothing is changed or remembered.
void TranslateLanguageView::endEditing()
{
    QWidget *focused = window() ? window()->focusWidget() : nullptr;
    if (!isTextField(focused))
        return;
    m_editing = focused;
    focused->clearFocus();
}

void TranslateLanguageView::resumeEditing()
{
    // The field may have been hidden in the meantime, and then it does not get the focus back.
    if (QWidget *field = m_editing.data(); field && field->isVisible())
        field->setFocus(Qt::OtherFocusReason);
    // Forgotten in either case, so a second resume without a new endEditing() does nothing.
    m_editing = nullptr;
}

void TranslateLanguageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They are left out, so the model hears only of shows made by the application.
    if (!event->spontaneous())
        m_model->appeared();
}
