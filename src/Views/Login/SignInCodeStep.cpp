/*
 * Shows the entry of the texted code as a row of single-character fields and binds it to
 * SignInSheetModel. The constructor creates the fields, and each one reports its text, commits and
 * editing state to the model together with its index. The model's changed signal runs refresh(),
 * which writes texts, editing states, warning and countdown back. Which field is being edited is
 * therefore kept in the model, and a click on empty space clears it there too.
 */
#include "Views/Login/SignInCodeStep.h"

#include "Models/Login/SignInSheetModel.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/TextFieldWrapper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char *stepStyle = R"(
#codeTitle { color: @mac-text-header; font-size: 32px; font-weight: 700; }
#codeSubtitle, #codeNotReceived { color: @mac-text-header; font-size: 16px; }
#codeWarning { color: @mac-input-error; font-size: 12px; }
#codeBack { color: @mac-text-subtitle; font-size: 16px; text-align: left; border: 1px solid transparent;
            border-radius: 4px; }
#codeResend { color: @mac-btn3; font-size: 16px; font-weight: 600; border: 1px solid transparent;
              border-radius: 4px; }
.codeBox { background: @mac-bg-dark2; border-radius: 6px; }
.codeLine { background: @mac-btn3; }
QLineEdit { background: transparent; border: none; color: @mac-text-header; }
)";

// The label has no parent until the caller adds it to a layout. The fixed height keeps its row
// even while the text is empty, and plain text shows the number or warning literally.
QLabel *centred(const QString &name, const QString &text, int height)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setFixedHeight(height);
    return label;
}
} // namespace

// The model is held by reference and must outlive the step. The two arrays start as null pointers
// and are filled by the loop below.
SignInCodeStep::SignInCodeStep(SignInSheetModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_back(new QPushButton(tr("Back")))
    , m_backSpace(new QWidget)
    , m_subtitle(centred(QStringLiteral("codeSubtitle"), QString(), 24))
    , m_warning(centred(QStringLiteral("codeWarning"), QString(), 14))
    , m_boxGap(new QWidget)
    , m_resend(new QPushButton)
{
    ThemedStyleSheet::apply(this, QString::fromLatin1(stepStyle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // "Back" once the countdown is over; the same room stays empty while it runs.
    m_back->setObjectName(QStringLiteral("codeBack"));
    m_back->setIcon(NamedImage::icon(QStringLiteral("chevron-left")));
    m_back->setIconSize(NamedImage::size(QStringLiteral("chevron-left")));
    PlainBorderlessButtonStyle::apply(m_back);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setFixedHeight(20);
    auto *backRow = new QHBoxLayout;
    backRow->setContentsMargins(19, 20, 0, 0);
    backRow->addWidget(m_back);
    backRow->addStretch();
    column->addLayout(backRow);
    m_backSpace->setFixedHeight(40);
    column->addWidget(m_backSpace);

    column->addSpacing(40);
    column->addWidget(centred(QStringLiteral("codeTitle"), tr("Verification code"), 42));
    column->addSpacing(8);
    column->addWidget(m_subtitle);
    column->addSpacing(12);
    column->addWidget(m_warning);
    column->addWidget(m_boxGap);

    // Six frames of 46 and five gaps of 12 make a row 336 wide, which the stretches on both sides
    // keep centred.
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(12);
    boxes->addStretch();
    for (int index = 0; index < boxCount; ++index) {
        auto *frame = new QWidget;
        frame->setProperty("class", QStringLiteral("codeBox"));
        frame->setAttribute(Qt::WA_StyledBackground);
        frame->setFixedSize(46, 46);
        auto *stack = new QVBoxLayout(frame);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        auto *box = new TextFieldWrapper(TextFieldType::phoneCode);
        // Counts from 1 for screen readers, so index 0 is "Digit 1", while the model is always
        // given the index from 0.
        box->setAccessibleName(tr("Digit %1").arg(index + 1));
        stack->addWidget(box, 1);
        auto *line = new QWidget;
        line->setProperty("class", QStringLiteral("codeLine"));
        line->setAttribute(Qt::WA_StyledBackground);
        line->setFixedHeight(1);
        stack->addWidget(line);
        boxes->addWidget(frame);
        // Box and line share the index the model uses; refresh() relies on this to pair them.
        m_boxes.at(index) = box;
        m_lines.at(index) = line;
        // The lambdas use this although the context object is the model. The sender is a child of
        // the step, so the connection cannot outlast it. The index is captured by value, because
        // the loop variable is gone when a signal arrives.
        connect(box, &TextFieldWrapper::textChanged, &m_model,
                [this, index](const QString &text) { m_model.setPhoneCode(index, text); });
        connect(box, &TextFieldWrapper::onCommit, &m_model,
                [this, index](const QString &text) { m_model.codeBoxChanged(index, text); });
        connect(box, &TextFieldWrapper::textFieldChangedChanged, &m_model,
                [this, index](bool editing) { m_model.setPhoneCodeEdit(index, editing); });
    }
    boxes->addStretch();
    column->addLayout(boxes);

    column->addSpacing(60);
    column->addWidget(centred(QStringLiteral("codeNotReceived"), tr("Didn’t receive code?"), 24));
    column->addSpacing(4);
    // Has no text until refresh() sets the model's label, which also decides the button's width.
    m_resend->setObjectName(QStringLiteral("codeResend"));
    PlainBorderlessButtonStyle::apply(m_resend);
    m_resend->setFixedHeight(24);
    column->addWidget(m_resend, 0, Qt::AlignHCenter);
    column->addStretch();

    connect(m_back, &QPushButton::clicked, &m_model, &SignInSheetModel::backToAccountStep);
    connect(m_resend, &QPushButton::clicked, &m_model, &SignInSheetModel::resendCode);
    connect(&m_model, &SignInSheetModel::changed, this, &SignInCodeStep::refresh);
    // Must follow the loop, as refresh() dereferences the entries of both arrays.
    refresh();
}

void SignInCodeStep::refresh()
{
    // Zero already counts as over. "Back" and its empty substitute are always set to opposite
    // states from this one value.
    const bool over = m_model.countDown() <= 0;
    m_back->setVisible(over);
    m_backSpace->setVisible(!over);
    // The number is appended to the translated text, so a translation has to keep the space at the
    // end.
    m_subtitle->setText(tr("Please enter the code sent to ") + m_model.codeSentToNumber());
    m_warning->setText(m_model.warningText());
    m_warning->setVisible(!m_model.warningText().isEmpty());
    // The boxes stay at one height whether the warning shows or not.
    m_boxGap->setFixedHeight(m_model.warningText().isEmpty() ? 48 : 34);
    for (int index = 0; index < boxCount; ++index) {
        m_boxes.at(index)->setText(m_model.phoneCode(index));
        // One flag from the model drives both the field's editing state and the line under it, so
        // the two agree after each refresh.
        m_boxes.at(index)->setTextFieldChanged(m_model.phoneCodeEdit(index));
        m_lines.at(index)->setVisible(m_model.phoneCodeEdit(index));
    }
    m_resend->setText(m_model.resendLabel());
    // Only the cursor follows the countdown. The button stays enabled, so a click during it still
    // reaches resendCode() and the model decides what happens.
    m_resend->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Qt hands a press to the parent when a child ignores it, as labels and plain widgets do, so
// clicks on gaps and texts arrive here. Accepting the event stops it from travelling on to the
// widgets around the step.
void SignInCodeStep::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_model.clearCodeFocus();
}
