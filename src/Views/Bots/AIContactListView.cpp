/*
 * Shows a scrolled column in which row 0 holds the two operation buttons and row i + 1 shows
 * m_entries[i], a section header or a bot. The stack asks for row count, heights, keys and widgets
 * through callbacks that read m_entries, so that list has to be up to date before the stack
 * reloads. A change of the model's sections rebuilds the list through reload(), while a change of
 * its operations just restyles the two buttons. Clicks on those buttons go to the model, and the
 * highlight comes back through its signal.
 */
#include "Views/Bots/AIContactListView.h"

#include "Store/Entities/AIUser.h"
#include "Views/Home/PeopleListCell.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/LazyVStack.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int stackPadding = 8;
constexpr int operationHeight = 48;
constexpr int operationSpacing = 4;
constexpr int operationsBottom = 8;
constexpr int headerHeight = 12 + 18 + 4 + 1 + 4;

// The rules match on the object names set below, and [selected="true"] matches the dynamic
// property that updateOperations() sets.
const char *listStyle = R"(
ContentButton#operation { background: @mac-bg-4; border-radius: 8px; }
ContentButton#operation[selected="true"] { background: @mac-select-1; }
QLabel#operationIcon { background: @mac-input; border-radius: 12px; }
QLabel#operationTitle { color: @mac-text-light; font-size: 14px; font-weight: 500; }
QLabel#sectionTitle { color: @mac-text-subtitle; font-size: 14px; }
QWidget#sectionLine { background: @mac-stroke-1; }
)";

ContentButton *operationCell(const QString &imageName, const QString &title)
{
    auto *button = new ContentButton;
    button->setObjectName(QStringLiteral("operation"));
    button->setAccessibleName(title);
    button->setFixedHeight(operationHeight);
    auto *icon = new NamedImageLabel(imageName, QSize(16, 16));
    icon->setObjectName(QStringLiteral("operationIcon"));
    icon->setAttribute(Qt::WA_StyledBackground);
    icon->setFixedSize(24, 24);
    icon->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(title);
    text->setObjectName(QStringLiteral("operationTitle"));
    // Plain text keeps a title with "<" or "&" from being read as markup.
    text->setTextFormat(Qt::PlainText);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(12);
    row->addWidget(icon);
    row->addWidget(text, 1);
    return button;
}

QWidget *sectionHeader(const QString &id)
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(12, 12, 0, 4);
    column->setSpacing(4);
    auto *title = new QLabel(id);
    title->setObjectName(QStringLiteral("sectionTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFixedHeight(18);
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("sectionLine"));
    // Lets the bare widget paint the background from its style rule, which is the whole of the
    // line.
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedHeight(1);
    column->addWidget(title);
    column->addWidget(line);
    return header;
}
} // namespace

AIContactListView::AIContactListView(const ChatListEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_model(new AIContactListModel(environment.user, environment.viewContext, environment.selectDispatch, this))
    , m_stack(new LazyVStack(this))
{
    setObjectName(QStringLiteral("AIContactListView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_stack->setPadding(QMargins(stackPadding, 0, stackPadding, 10));
    m_stack->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Callbacks in order: row count, row height, row key, row widget. The extra row is the
    // operations block, hence the index - 1 in the others.
    m_stack->setRows({[this] { return int(m_entries.size()) + 1; },
                      [this](int index) {
                          // 2 * 48 + 4 + 8 = 108, the two buttons, the gap between them and the
                          // bottom margin that makeOperations() lays out.
                          if (index == 0)
                              return 2 * operationHeight + operationSpacing + operationsBottom;
                          return m_entries.at(index - 1).bot ? PeopleListCell::rowHeight : headerHeight;
                      },
                      [this](int index) {
                          if (index == 0)
                              return QStringLiteral("operations");
                          const Entry &entry = m_entries.at(index - 1);
                          // The prefixes keep the two kinds of key apart: a section "A" gives
                          // "section-A", which no bot's key can equal.
                          return entry.bot ? QStringLiteral("bot-%1").arg(entry.bot->primaryKey())
                                           : QStringLiteral("section-%1").arg(entry.section);
                      },
                      [this](int index) { return index == 0 ? makeOperations() : makeRow(index - 1); }});
    ThemedStyleSheet::apply(this, QString::fromLatin1(listStyle));
    connect(m_model, &AIContactListModel::sectionsChanged, this, &AIContactListView::reload);
    connect(m_model, &AIContactListModel::operationsChanged, this, &AIContactListView::updateOperations);
    // The signals report later changes, so the first fill is done by hand, after the callbacks are
    // in place.
    reload();
}

// Runs when the stack asks for row 0. A later call points m_create and m_discover at the new
// buttons; being QPointers, they turn null when their buttons are destroyed.
QWidget *AIContactListView::makeOperations()
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    // The stack already pads by 8, so 4 more puts the buttons 12 from the column's edge.
    column->setContentsMargins(12 - stackPadding, 0, 12 - stackPadding, operationsBottom);
    column->setSpacing(operationSpacing);
    m_create = operationCell(QStringLiteral("ic_create_robot"), tr("Create a bot"));
    m_discover = operationCell(QStringLiteral("ic_discover"), tr("Discover bots"));
    column->addWidget(m_create);
    column->addWidget(m_discover);
    connect(m_create, &ContentButton::clicked, m_model,
            [this] { m_model->runOperation(AIContactListModel::Operation::create); });
    connect(m_discover, &ContentButton::clicked, m_model,
            [this] { m_model->runOperation(AIContactListModel::Operation::discover); });
    // New buttons carry no "selected" property yet; this gives them the model's current highlight.
    updateOperations();
    return block;
}

void AIContactListView::updateOperations()
{
    const std::pair<ContentButton *, AIContactListModel::Operation> rows[] = {
        {m_create, AIContactListModel::Operation::create},
        {m_discover, AIContactListModel::Operation::discover}};
    for (const auto &[button, operation] : rows) {
        // There is no button until the stack has made row 0.
        if (!button)
            continue;
        button->setProperty("selected", m_model->operationSelected(operation));
        // Qt does not re-evaluate property selectors when a dynamic property changes; unpolishing
        // and polishing again applies the matching rule.
        button->style()->unpolish(button);
        button->style()->polish(button);
        button->update();
    }
}

// Flattens the sections into one list, each header ahead of its bots: A with adam and anna, then B
// with bob, gives [A], adam, anna, [B], bob, which is five entries and six rows.
void AIContactListView::reload()
{
    m_entries.clear();
    for (const AIContactListModel::SectionItem &section : m_model->sectionedContacts()) {
        // The null bot marks a header; the height, key and widget callbacks tell the two kinds
        // apart by it.
        m_entries.append({section.id, nullptr});
        for (AIDataChatPeople *bot : section.subItems)
            m_entries.append({QString(), bot});
    }
    m_stack->reload();
    for (int i = 0; i < m_stack->count(); ++i) {
        // The operations block, headers and rows without a widget cast to null and are passed
        // over.
        if (auto *cell = qobject_cast<PeopleListCell *>(m_stack->rowWidget(i)))
            cell->refresh();
    }
}

// `index` counts in m_entries, one less than the stack's row.
QWidget *AIContactListView::makeRow(int index)
{
    const Entry &entry = m_entries.at(index);
    if (!entry.bot)
        return sectionHeader(entry.section);
    auto *cell = new PeopleListCell(entry.bot, m_environment, TabIndex::contact);
    // Covers cells made after setOverlayHost(); that method updates the cells that exist when it
    // is called.
    cell->setOverlayHost(m_overlayHost);
    return cell;
}

void AIContactListView::setOverlayHost(QWidget *host)
{
    m_overlayHost = host;
    for (int i = 0; i < m_stack->count(); ++i) {
        if (auto *cell = qobject_cast<PeopleListCell *>(m_stack->rowWidget(i)))
            cell->setOverlayHost(host);
    }
}

PeopleListCell *AIContactListView::cellFor(const AIDataChatPeople *bot)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        // Matches by pointer, not by key or name. The + 1 steps over the operations row.
        if (m_entries.at(i).bot == bot)
            return qobject_cast<PeopleListCell *>(m_stack->showRow(i + 1));
    }
    return nullptr;
}

// Reads the entries and not the widgets, so bots whose rows have not been built are listed too.
QStringList AIContactListView::shownEntries() const
{
    QStringList shown;
    for (const Entry &entry : m_entries)
        shown.append(entry.bot ? entry.bot->name() : QStringLiteral("[%1]").arg(entry.section));
    return shown;
}
