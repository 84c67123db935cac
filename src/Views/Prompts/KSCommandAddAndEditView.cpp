#include "Views/Prompts/KSCommandAddAndEditView.h"

#include "Models/Prompts/KSCommandAddAndEditViewModel.h"
#include "Views/Common/FormButtons.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedColor.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AICustomTextFieldStateData.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
QFont systemFont(int pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// "Prompt Name *": the title in the header colour, the asterisk in the required colour.
QWidget *titleRow(const QString &title, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setFixedHeight(18);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *text = new QLabel(title + QLatin1Char(' '), row);
    auto *star = new QLabel(QStringLiteral("*"), row);
    for (QLabel *label : {text, star}) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(systemFont(16, QFont::DemiBold));
    }
    NamedColor::setRole(text, QPalette::WindowText, QStringLiteral("mac-text-light"));
    NamedColor::setRole(star, QPalette::WindowText, QStringLiteral("mac-require"));
    layout->addWidget(text);
    layout->addWidget(star);
    layout->addStretch();
    return row;
}

QLabel *counterLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(10, QFont::Normal));
    return label;
}
} // namespace

KSCommandAddAndEditView::KSCommandAddAndEditView(AIPrompt *command, AIDataContact *contact,
                                                 QuickCommandModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(new KSCommandAddAndEditViewModel(command, contact, model, this))
    , m_nameState(new AICustomTextFieldStateData(this))
    , m_controller(new AICustomTextEditorController(this))
    , m_form(new QWidget(this))
{
    setObjectName(QStringLiteral("commandAddAndEditView"));
    setFixedSize(380, 464);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_form);

    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);

    // The close button sits 7 from the top and the trailing edge; the name block starts 24 down.
    auto *close = new ContentButton(m_form);
    close->setObjectName(QStringLiteral("formClose"));
    close->setToolTip(tr("Close"));
    close->setFixedSize(27, 27);
    auto *closeImage = new QHBoxLayout(close);
    closeImage->setContentsMargins(0, 0, 0, 0);
    closeImage->addWidget(new NamedImageLabel(QStringLiteral("x"), QSize(12, 12), close), 0, Qt::AlignCenter);
    close->move(380 - 7 - 27, 7);
    connect(close, &QAbstractButton::clicked, m_model, &KSCommandAddAndEditViewModel::close);

    column->addSpacing(24);
    column->addWidget(titleRow(tr("Prompt Name"), m_form));
    column->addSpacing(12);
    m_nameState->font = systemFont(16, QFont::Normal);
    m_nameState->textColor = QStringLiteral("mac-text-light");
    m_nameState->placeholderString = tr("Name your prompt");
    m_nameState->placeholderColor = QStringLiteral("mac-text-placeholder");
    m_nameState->maxCharacters = KSCommandAddAndEditViewModel::nameLimit;
    m_nameBox = new QWidget(m_form);
    m_nameBox->setFixedHeight(46);
    auto *nameRow = new QHBoxLayout(m_nameBox);
    nameRow->setContentsMargins(17, 0, 17, 0);
    m_nameField = new AICustomTextField(m_nameState, m_nameBox);
    m_nameField->setObjectName(QStringLiteral("nameField"));
    nameRow->addWidget(m_nameField);
    column->addWidget(m_nameBox);
    column->addSpacing(5);
    m_nameCounter = counterLabel(QStringLiteral("nameCounter"), m_form);
    column->addWidget(m_nameCounter, 0, Qt::AlignRight);
    column->addSpacing(8);

    column->addSpacing(18);
    column->addWidget(titleRow(tr("Prompt"), m_form));
    column->addSpacing(12);
    AICustomTextEditorView::StateData editorState;
    editorState.maxCharacters = KSCommandAddAndEditViewModel::promptLimit;
    editorState.font = systemFont(16, QFont::Normal);
    editorState.textColor = QStringLiteral("mac-text-light");
    editorState.placeholderString = tr("Enter prompt here");
    editorState.placeholderColor = QStringLiteral("mac-text-placeholder");
    m_promptBox = new QWidget(m_form);
    m_promptBox->setFixedHeight(200);
    auto *promptColumn = new QVBoxLayout(m_promptBox);
    promptColumn->setContentsMargins(10, 10, 12, 8);
    promptColumn->setSpacing(0);
    m_promptEditor = new AICustomTextEditorView(m_controller, editorState, m_promptBox);
    m_promptEditor->setObjectName(QStringLiteral("promptEditor"));
    promptColumn->addWidget(m_promptEditor, 1);
    m_promptCounter = counterLabel(QStringLiteral("promptCounter"), m_promptBox);
    promptColumn->addWidget(m_promptCounter, 0, Qt::AlignRight);
    column->addWidget(m_promptBox);

    column->addSpacing(24);
    m_buttons = new FormButtons(m_model->isEdit() ? tr("Save") : tr("Create"), m_form);
    column->addWidget(m_buttons);
    column->addStretch();
    connect(m_buttons->cancelButton(), &QPushButton::clicked, m_model, &KSCommandAddAndEditViewModel::close);
    connect(m_buttons->commitButton(), &QPushButton::clicked, m_model, &KSCommandAddAndEditViewModel::commit);

    m_error = new KSLoginErrorView(this);
    m_error->hide();
    connect(m_error, &KSLoginErrorView::closeRequested, m_model, &KSCommandAddAndEditViewModel::dismissError);

    connect(m_nameField, &AICustomTextField::textChanged, m_model, &KSCommandAddAndEditViewModel::setName);
    connect(m_promptEditor, &AICustomTextEditorView::textChanged, m_model,
            &KSCommandAddAndEditViewModel::setPrompt);
    connect(m_model, &KSCommandAddAndEditViewModel::changed, this, &KSCommandAddAndEditView::refresh);
    connect(m_model, &KSCommandAddAndEditViewModel::closeRequested, this,
            &KSCommandAddAndEditView::closeRequested);
    m_nameField->setText(m_model->name());
    m_promptEditor->setText(m_model->prompt());
    refresh();
}

KSCommandAddAndEditView::~KSCommandAddAndEditView() = default;

QPushButton *KSCommandAddAndEditView::commitButton() const
{
    return m_buttons->commitButton();
}

QPushButton *KSCommandAddAndEditView::cancelButton() const
{
    return m_buttons->cancelButton();
}

void KSCommandAddAndEditView::setCounter(QLabel *label, int left)
{
    label->setText(KSCommandAddAndEditViewModel::counterText(left));
    NamedColor::setRole(label, QPalette::WindowText, KSCommandAddAndEditViewModel::counterColor(left));
}

void KSCommandAddAndEditView::refresh()
{
    // The model cuts at the limit; the fields follow when it did.
    if (m_nameField->text() != m_model->name())
        m_nameField->setText(m_model->name());
    if (m_promptEditor->text() != m_model->prompt())
        m_promptEditor->setText(m_model->prompt());
    setCounter(m_nameCounter, m_model->nameLeft());
    setCounter(m_promptCounter, m_model->promptLeft());
    const bool process = m_model->isProcess();
    m_buttons->setState(m_model->canCommit() && !process, m_model->canCommit(), process);
    const bool error = m_model->showProcessError();
    m_form->setEnabled(!error);
    m_error->setMessage(m_model->processError());
    m_error->setVisible(error);
    if (error) {
        m_error->raise();
        m_error->closeButton()->setFocus(Qt::OtherFocusReason);
    }
}

void KSCommandAddAndEditView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(sheet, AppPalette::color(QStringLiteral("mac-bg-dark")));
    const QColor input = AppPalette::color(QStringLiteral("mac-input"));
    for (QWidget *box : {m_nameBox, m_promptBox}) {
        QPainterPath path;
        path.addRoundedRect(QRectF(box->geometry().translated(m_form->pos())), 12, 12);
        painter.fillPath(path, input);
    }
}

void KSCommandAddAndEditView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_error->move((width() - m_error->width()) / 2, (height() - m_error->height()) / 2);
}

void KSCommandAddAndEditView::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the topmost: the error card first, then the form.
    if (event->key() == Qt::Key_Escape) {
        if (m_model->showProcessError())
            m_model->dismissError();
        else
            m_model->close();
        return;
    }
    QWidget::keyPressEvent(event);
}
