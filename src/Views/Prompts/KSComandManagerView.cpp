/*
 * Shows a user's prompts as rows to drag, edit, show or hide and delete, below a button that asks
 * for a new one. Clicks go to the view model, and its changed signal runs refresh(), which brings
 * the rows, the delete confirmation and the error card in line with it. A reset of the fetched
 * list runs rebuildRows() instead, which replaces the row widgets. Reordering is a Qt drag that
 * carries the row's index; the drop on the list body works out the new place and passes both to
 * the model.
 */
#include "Views/Prompts/KSComandManagerView.h"

#include "Foundation/KSParameter.h"
#include "Models/Prompts/KSComandManagerViewModel.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Entities/AIPrompt.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Views/Prompts/DeleteConfirmButtons.h"
#include "Views/Prompts/KSPromptIcon.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/ElidedLabel.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedColor.h"
#include "Widgets/Style/PixelFont.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>

namespace {
// The format by which the drop side knows one of its own rows. The data is the row's index as
// decimal text, written in mouseMoveEvent() and read back in eventFilter().
const QString rowMime = QStringLiteral("application/x-orbel-manager-row");

// `label`, when given, receives the picture inside the button so that its image can be changed
// later; a row needs this for its eye.
ContentButton *imageButton(const QString &image, const QString &name, const QString &tip, QWidget *parent,
                           NamedImageLabel **label = nullptr)
{
    auto *button = new ContentButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picture = new NamedImageLabel(image, QSize(16, 16), button);
    layout->addWidget(picture);
    if (label)
        *label = picture;
    return button;
}

} // namespace

KSComandManagerView::KSComandManagerView(AIUser *user, QuickCommandModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(new KSComandManagerViewModel(user, model, this))
    , m_content(new QWidget(this))
    , m_create(new ContentButton(m_content))
    , m_scroll(new QScrollArea(m_content))
    , m_listBody(new QWidget)
    , m_listLayout(new QVBoxLayout(m_listBody))
{
    setObjectName(QStringLiteral("comandManagerView"));
    setFixedWidth(380);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *close = imageButton(QStringLiteral("x"), QStringLiteral("managerClose"), tr("Close"), m_content);
    close->setFixedSize(27, 27);
    // Placed by hand, outside the column: 380 - 7 - 27 puts its left edge at 346 and leaves 7 to
    // the right.
    close->move(380 - 7 - 27, 7);
    connect(close, &QAbstractButton::clicked, this, &KSComandManagerView::closeRequested);

    auto *title = new QLabel(tr("Quick command"), m_content);
    title->setObjectName(QStringLiteral("managerTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(pixelFont(16, QFont::DemiBold));
    NamedColor::setRole(title, QPalette::WindowText, QStringLiteral("mac-text-header"));
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(20, 24, 0, 12);
    titleRow->addWidget(title);
    titleRow->addStretch();
    column->addLayout(titleRow);

    m_create->setObjectName(QStringLiteral("createNew"));
    m_create->setFixedHeight(46);
    auto *createRow = new QHBoxLayout(m_create);
    createRow->setContentsMargins(20, 0, 20, 0);
    auto *createText = new QLabel(tr("Create new"), m_create);
    createText->setFont(pixelFont(16));
    NamedColor::setRole(createText, QPalette::WindowText, QStringLiteral("mac-black-white"));
    createRow->addWidget(createText);
    createRow->addStretch();
    createRow->addWidget(new NamedImageLabel(QStringLiteral("normal_add"), QSize(16, 16), m_create));
    ThemedStyleSheet::apply(
        m_create, QStringLiteral("ContentButton { background: @mac-select-3; border-radius: 12px; }"));
    auto *createHolder = new QHBoxLayout;
    createHolder->setContentsMargins(20, 0, 20, 5);
    createHolder->addWidget(m_create);
    column->addLayout(createHolder);
    // A null prompt stands for a new one; a row's edit button makes the same call with its own
    // prompt.
    connect(m_create, &QAbstractButton::clicked, this, [this] { m_model->requestForm(nullptr); });

    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_listBody->setAcceptDrops(true);
    // The list body is a plain QWidget without drag handlers, so this view handles its drag events
    // as a filter.
    m_listBody->installEventFilter(this);
    // The scroll area takes ownership of the list body, which was made without a parent.
    m_scroll->setWidget(m_listBody);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A list longer than this scrolls instead of growing further.
    m_scroll->setMaximumHeight(KSComandManagerViewModel::listCap);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_listBody->setAutoFillBackground(false);
    auto *listHolder = new QHBoxLayout;
    listHolder->setContentsMargins(12, 0, 12, 30);
    listHolder->addWidget(m_scroll);
    column->addLayout(listHolder);
    column->addStretch();

    // A child of the view and not of m_content: refresh() disables the content while an error
    // shows, and a card inside it would be disabled too and could not be closed.
    m_error = new KSLoginErrorView(this);
    m_error->hide();
    connect(m_error, &KSLoginErrorView::closeRequested, m_model, &KSComandManagerViewModel::dismissError);

    connect(m_model, &KSComandManagerViewModel::formRequested, this, &KSComandManagerView::formRequested);
    connect(m_model, &KSComandManagerViewModel::changed, this, &KSComandManagerView::refresh);
    if (LiveFetch *prompts = m_model->prompts()) {
        // A reset can change which prompts there are, so the rows are made anew; changed data only
        // refreshes the rows in place.
        connect(prompts, &QAbstractItemModel::modelReset, this, &KSComandManagerView::rebuildRows);
        connect(prompts, &QAbstractItemModel::dataChanged, this, &KSComandManagerView::refresh);
    }
    // Comes last because it ends in refresh(), which needs the error card created above.
    rebuildRows();
}

KSComandManagerView::~KSComandManagerView() = default;

// Makes one row per prompt in the model's order. Both the drag index and the drop position count
// on that order matching the list layout.
void KSComandManagerView::rebuildRows()
{
    // A deleted row takes its layout item with it, so the loop below is left with the stretch of
    // the previous run.
    qDeleteAll(m_rows);
    m_rows.clear();
    while (QLayoutItem *item = m_listLayout->takeAt(0))
        delete item;
    for (AIPrompt *prompt : m_model->promptList()) {
        auto *row = new Row(prompt, *m_model, m_listBody);
        m_listLayout->addWidget(row);
        m_rows.append(row);
    }
    m_listLayout->addStretch();
    // 46 has to match the fixed height that Row gives itself: 5 rows make 230, and an empty list
    // 0.
    m_listBody->setFixedHeight(46 * int(m_rows.size()));
    setFixedHeight(m_model->sheetHeight());
    refresh();
}

// Carries the model's state into the widgets and can run at any time; it creates and deletes no
// rows.
void KSComandManagerView::refresh()
{
    for (Row *row : std::as_const(m_rows))
        row->refresh();
    const bool error = m_model->showProcessError();
    // Keeps the rows and the "Create new" button from reacting while the error card is up.
    m_content->setEnabled(!error);
    m_error->setMessage(m_model->processError());
    m_error->setVisible(error);
    if (error)
        m_error->raise();
}

void KSComandManagerView::dropRow(int from, int destination)
{
    m_model->move({from}, destination);
}

bool KSComandManagerView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listBody) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Enter and move events both derive from QDropEvent, so one cast serves either. A drag
            // in another format is not accepted here and falls through to the base class.
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->mimeData()->hasFormat(rowMime)) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (!drop->mimeData()->hasFormat(rowMime))
                return false;
            const int from = drop->mimeData()->data(rowMime).toInt();
            // The destination is the number of rows whose middle lies above the drop point, the
            // dragged row counted too. With rows of 46 the middles are at 22, 68 and 114, so a
            // drop at 100 gives 2; one above the first middle gives 0 and one below the last gives
            // the row count.
            int destination = 0;
            for (const Row *row : std::as_const(m_rows)) {
                if (row->geometry().center().y() < drop->position().y())
                    ++destination;
            }
            drop->acceptProposedAction();
            dropRow(from, destination);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KSComandManagerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(sheet, AppPalette::color(QStringLiteral("mac-bg-dark")));
}

void KSComandManagerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The card is in no layout, so it is centred by hand: one 300 wide in the sheet of 380 starts
    // at 40.
    m_error->move((width() - m_error->width()) / 2, (height() - m_error->height()) / 2);
}

void KSComandManagerView::keyPressEvent(QKeyEvent *event)
{
    // Each press takes away one layer, the uppermost first: the error, then an open delete
    // confirmation, and the sheet itself only when neither is there.
    if (event->key() == Qt::Key_Escape) {
        if (m_model->showProcessError())
            m_model->dismissError();
        else if (m_model->deletePopver())
            m_model->cancelDelete();
        else
            Q_EMIT closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- Row -----------------------------------------------------------------------------------------------

KSComandManagerView::Row::Row(AIPrompt *prompt, KSComandManagerViewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_prompt(prompt)
    , m_model(model)
    , m_actions(new QWidget(this))
{
    setObjectName(QStringLiteral("managerRow"));
    setFixedHeight(46);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(13, 0, 16, 0); // the dots 25 from the sheet's edge: the list keeps 12
    row->setSpacing(0);
    row->addWidget(new NamedImageLabel(QStringLiteral("mac-prompt-dot"), QSize(10, 16), this));
    row->addSpacing(6);
    auto *icon = new KSPromptIcon(prompt, AppPalette::color(QStringLiteral("mac-black-white")), this);
    row->addWidget(icon);
    row->addSpacing(4);
    auto *title = new ElidedLabel(16, QStringLiteral("mac-black-white"), this);
    title->setObjectName(QStringLiteral("rowTitle"));
    title->setText(prompt->localizedName());
    row->addWidget(title, 1);

    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(16);
    // Trash, spinner and confirmation are made together or not at all, which is why refresh()
    // tests m_trash alone before it uses all three.
    if (KSComandManagerViewModel::showsTrash(prompt)) {
        auto *trash =
            imageButton(QStringLiteral("normal_trash"), QStringLiteral("rowTrash"), tr("Delete"), m_actions);
        m_trash = trash;
        actions->addWidget(trash);
        m_spinner = new LoadingView(QStringLiteral("loading_red"), QSize(16, 16), m_actions);
        actions->addWidget(m_spinner);
        KSParameter parameters;
        parameters.alignment = KSParameter::Alignment::bottom;
        parameters.space = 4;
        parameters.closeWhenOutsideWindowClick = true;
        m_confirmation = new KSPopViewModeifer(trash, parameters, [this] { return makeConfirmation(); });
        // The click tells only the model; the confirmation is presented by refresh(), once the
        // model names this prompt as its target.
        connect(trash, &QAbstractButton::clicked, this, [this] { m_model.openDelete(m_prompt); });
        // The popover can also close without either button, as on a click outside, and the model
        // has to hear of it. If the model has already closed the confirmation or turned to another
        // prompt, the test fails, so the closing of one row's popover does not cancel the one just
        // opened on another row.
        connect(m_confirmation, &KSPopViewModeifer::isPresentedChanged, this, [this](bool shown) {
            if (!shown && m_model.deletePopver() && m_model.deleteTarget() == m_prompt)
                m_model.cancelDelete();
        });
    }
    auto *edit = imageButton(QStringLiteral("normal_edit"), QStringLiteral("rowEdit"), tr("Edit"), m_actions);
    m_edit = edit;
    actions->addWidget(edit);
    connect(edit, &QAbstractButton::clicked, this, [this] { m_model.requestForm(m_prompt); });
    auto *hide = imageButton(QStringLiteral("eye"), QStringLiteral("rowHide"), tr("Show or hide"), m_actions,
                             &m_hideImage);
    m_hide = hide;
    actions->addWidget(hide);
    connect(hide, &QAbstractButton::clicked, this, [this] { m_model.toggleHide(m_prompt); });
    row->addWidget(m_actions);
    // Kept outside m_actions, so it can mark a hidden prompt while the actions themselves are not
    // shown.
    m_hiddenMark = new NamedImageLabel(QStringLiteral("eye-off"), QSize(16, 16), this);
    row->addWidget(m_hiddenMark);
    refresh();
}

bool KSComandManagerView::Row::isHighlighted() const
{
    return m_model.isHighlighted(m_prompt);
}

void KSComandManagerView::Row::refresh()
{
    // A row without its prompt keeps the look it last had.
    if (!m_prompt)
        return;
    const bool highlighted = isHighlighted();
    // Keyboard users reach the actions too: a row holding the focus shows them.
    const bool focused = m_actions->isAncestorOf(QApplication::focusWidget());
    m_actions->setVisible(highlighted || focused);
    m_hiddenMark->setVisible(!highlighted && !focused && m_prompt->hide());
    // The eye shows the prompt's present state, not what a click would make of it.
    m_hideImage->setImageName(m_prompt->hide() ? QStringLiteral("eye-off") : QStringLiteral("eye"));
    if (m_trash) {
        // isDeleting() asks about this row's prompt and decides between trash and spinner.
        // deleteProcess() takes no prompt, so one running deletion disables the trash in every row
        // that has one.
        const bool deleting = m_model.isDeleting(m_prompt);
        m_trash->setVisible(!deleting);
        m_spinner->setVisible(deleting);
        m_trash->setEnabled(!m_model.deleteProcess());
        const bool confirming = m_model.deletePopver() && m_model.deleteTarget() == m_prompt;
        // Only a difference is passed on, so repeated refreshes leave an open confirmation alone.
        if (m_confirmation->isPresented() != confirming)
            m_confirmation->setIsPresented(confirming);
    }
    update();
}

QWidget *KSComandManagerView::Row::makeConfirmation()
{
    // Made without a parent: the popover that asked for the card receives it, not the row.
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("deleteConfirmation"));
    ThemedStyleSheet::apply(card, QStringLiteral("#deleteConfirmation { background: @mac-popup-bg; }"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(14);
    auto *question = new QLabel(tr("Are you sure?"), card);
    question->setFont(pixelFont(14));
    NamedColor::setRole(question, QPalette::WindowText, QStringLiteral("mac-text-light2"));
    column->addWidget(question, 0, Qt::AlignHCenter);
    auto *buttons = new DeleteConfirmButtons(card);
    column->addWidget(buttons);
    // The card is no child of the row, and rebuildRows() can delete the row while the card still
    // exists. The guarded pointer makes a click on such a card do nothing.
    QPointer<Row> self(this);
    // Neither answer names the prompt, since openDelete() has already given the model its target.
    connect(buttons, &DeleteConfirmButtons::cancelled, card, [self] {
        if (self)
            self->m_model.cancelDelete();
    });
    connect(buttons, &DeleteConfirmButtons::confirmed, card, [self] {
        if (self)
            self->m_model.confirmDelete();
    });
    return card;
}

void KSComandManagerView::Row::paintEvent(QPaintEvent *)
{
    // Painted here from the model's highlight, so refresh() has to end in update() for a change to
    // show.
    if (!isHighlighted())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, AppPalette::color(QStringLiteral("mac-select-3")));
}

void KSComandManagerView::Row::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Highlighting belongs to the model, which holds one hovered prompt for the list; entering a
    // row hands it over without the previous row's help.
    m_model.setHover(m_prompt);
}

void KSComandManagerView::Row::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // The pointer has to leave the row to reach the confirmation, so the highlight, and with it
    // the actions the popover hangs on, stays while one is open or a deletion runs. The first test
    // keeps a row from clearing a highlight that has already passed to another.
    if (m_model.isHighlighted(m_prompt) && !m_model.deletePopver() && !m_model.deleteProcess())
        m_model.setHover(nullptr);
}

void KSComandManagerView::Row::mousePressEvent(QMouseEvent *event)
{
    // Used twice: to measure how far the pointer has moved, and as the hot spot that keeps the
    // dragged picture under the pointer at the point where it was gripped.
    m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void KSComandManagerView::Row::mouseMoveEvent(QMouseEvent *event)
{
    // Across and down are added up: with a start distance of 10, 6 and 3 make 9 and do not start a
    // drag yet, while 6 and 4 do.
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    auto *parentLayout = parentWidget()->layout();
    // The rows are laid out in the model's order with the stretch behind them, so the layout index
    // is also the prompt's place in the list. A row outside a layout gives -1 and starts no drag.
    const int index = parentLayout ? parentLayout->indexOf(this) : -1;
    if (index < 0)
        return;
    auto *mime = new QMimeData;
    mime->setData(rowMime, QByteArray::number(index));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // The picture is the row as it looks now, its highlight included.
    drag->setPixmap(grab());
    drag->setHotSpot(m_pressAt);
    drag->exec(Qt::MoveAction);
}
