/*
 * Lays out the form's widgets and keeps them in step with the view model. Typed text goes from the
 * two fields to the model's setters, its changed signal runs refresh(), and refresh() writes the
 * model's texts, counters, button state and error back. Cancel, the close button and Escape ask
 * the model to close; the view itself only passes the model's closeRequested on.
 */
#include "Views/Prompts/KSCommandAddAndEditView.h"

#include "Models/Prompts/KSCommandAddAndEditViewModel.h"
#include "Views/Common/FormButtons.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Widgets/Buttons/CloseButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

KSCommandAddAndEditView::KSCommandAddAndEditView(AIPrompt *command, AIDataContact *contact,
                                                 QuickCommandModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(new KSCommandAddAndEditViewModel(command, contact, model, this))
    , m_form(new QWidget(this))
{
    setObjectName(QStringLiteral("commandAddAndEditView"));
    setFixedSize(380, 464);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    // The layout holds the form alone. The error card stays out of it, so it can lie over the form
    // at a place resizeEvent() sets.
    stack->addWidget(m_form);

    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);

    // The close button sits 7 from the top and the trailing edge; the name block starts 24 down.
    auto *close = new CloseButton(QStringLiteral("formClose"),
                                  new NamedImageLabel(QStringLiteral("x"), QSize(12, 12), m_form),
                                  QSize(27, 27), m_form);
    // Placed by hand, outside the column: x = 380 - 7 - 27 = 346. A change to the fixed width
    // above has to be made here too.
    close->move(380 - 7 - 27, 7);
    connect(close, &QAbstractButton::clicked, m_model, &KSCommandAddAndEditViewModel::close);

    column->addSpacing(24);
    // Titles 18 high with a space before the mark; the name's counter ends flush with the box.
    CounterField::Setup name;
    name.title = tr("Prompt Name");
    name.spacedMark = true;
    name.titleHeight = 18;
    name.placeholder = tr("Name your prompt");
    name.maxCharacters = KSCommandAddAndEditViewModel::nameLimit;
    name.counterInset = 0;
    m_name = new CounterField(CounterField::Lines::one, name, m_form);
    column->addWidget(m_name);

    column->addSpacing(18);
    // Starts as a copy of the name's setup, so the spaced mark and the title height of 18 carry
    // over. A new setting on the name also reaches this field unless it is set again below.
    CounterField::Setup prompt = name;
    prompt.title = tr("Prompt");
    prompt.placeholder = tr("Enter prompt here");
    prompt.maxCharacters = KSCommandAddAndEditViewModel::promptLimit;
    prompt.boxHeight = 200;
    prompt.textMargins = {10, 10, 12, 0};
    prompt.counterInset = 12;
    m_prompt = new CounterField(CounterField::Lines::many, prompt, m_form);
    column->addWidget(m_prompt);

    column->addSpacing(24);
    // The label is chosen once, as refresh() doesn't touch it.
    m_buttons = new FormButtons(m_model->isEdit() ? tr("Save") : tr("Create"), m_form);
    column->addWidget(m_buttons);
    column->addStretch();
    connect(m_buttons->cancelButton(), &QPushButton::clicked, m_model, &KSCommandAddAndEditViewModel::close);
    connect(m_buttons->commitButton(), &QPushButton::clicked, m_model, &KSCommandAddAndEditViewModel::commit);

    // A child of the view and not of m_form: disabling the form on an error would otherwise
    // disable the card's own close button too.
    m_error = new KSLoginErrorView(this);
    m_error->hide();
    connect(m_error, &KSLoginErrorView::closeRequested, m_model, &KSCommandAddAndEditViewModel::dismissError);

    connect(m_name, &CounterField::textChanged, m_model, &KSCommandAddAndEditViewModel::setName);
    connect(m_prompt, &CounterField::textChanged, m_model, &KSCommandAddAndEditViewModel::setPrompt);
    connect(m_model, &KSCommandAddAndEditViewModel::changed, this, &KSCommandAddAndEditView::refresh);
    connect(m_model, &KSCommandAddAndEditViewModel::closeRequested, this,
            &KSCommandAddAndEditView::closeRequested);
    // The first pass puts the model's starting texts into the fields. It comes last because
    // refresh() uses both fields, the buttons and the error card.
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

void KSCommandAddAndEditView::follow(CounterField *field, const QString &text, int left)
{
    // The model cuts at the limit; the fields follow when it did.
    field->setText(text);
    field->setCounter(KSCommandAddAndEditViewModel::counterText(left),
                      KSCommandAddAndEditViewModel::counterColor(left));
}

void KSCommandAddAndEditView::refresh()
{
    follow(m_name, m_model->name(), m_model->nameLeft());
    follow(m_prompt, m_model->prompt(), m_model->promptLeft());
    const bool process = m_model->isProcess();
    // While the commit runs the first argument drops but the second holds: canCommit true with
    // process true gives (false, true, true).
    m_buttons->setState(m_model->canCommit() && !process, m_model->canCommit(), process);
    const bool error = m_model->showProcessError();
    // Blocks the fields and the buttons under the card until the error is dismissed; their texts
    // stay.
    m_form->setEnabled(!error);
    m_error->setMessage(m_model->processError());
    m_error->setVisible(error);
    if (error) {
        m_error->raise();
        // The focus has to move, since nothing in the disabled form can take keys.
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
}

void KSCommandAddAndEditView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Centres the card: one 300 wide would stand at x = (380 - 300) / 2 = 40.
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
        // The event stays accepted, so the same Escape doesn't travel on to a parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}
