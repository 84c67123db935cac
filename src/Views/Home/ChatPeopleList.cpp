#include "Views/Home/ChatPeopleList.h"

#include "Store/Entities/AIDataContact.h"
#include "Views/Home/PeopleListCell.h"
#include "Widgets/ElidedLabel.h"
#include "Widgets/LazyVStack.h"
#include "Widgets/Style/NamedImage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QWidget *sectionHeader(const ChatPeopleListModel::ChatSectionItem &section)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("chatSectionHeader"));
    header->setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 0, 4);
    row->setSpacing(4);
    auto *icon = new QLabel;
    icon->setPixmap(NamedImage::pixmap(section.icon));
    auto *name = new ElidedLabel(12, QStringLiteral("mac-text-subtitle"));
    name->setObjectName(QStringLiteral("sectionName"));
    name->setText(section.name);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(name, 0, Qt::AlignVCenter);
    row->addStretch();
    return header;
}
} // namespace

ChatPeopleList::ChatPeopleList(const ChatListEnvironment &environment, QWidget *parent)
    : QWidget(parent)
    , m_model(new ChatPeopleListModel(environment, this))
    , m_stack(new LazyVStack(this))
{
    setObjectName(QStringLiteral("ChatPeopleList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_stack->setPadding(QMargins(sidePadding, 0, sidePadding, 0));
    m_stack->setRows(
        {[this] { return int(m_entries.size()); },
         [this](int index) { return m_entries.at(index).section ? headerHeight : PeopleListCell::rowHeight; },
         [this](int index) {
             const Entry &entry = m_entries.at(index);
             if (entry.section)
                 return QStringLiteral("section-%1").arg(int(entry.section->type));
             return QStringLiteral("contact-%1").arg(entry.contact ? entry.contact->primaryKey() : 0);
         },
         [this](int index) { return makeRow(index); }});
    connect(m_model, &ChatPeopleListModel::contactsChanged, this, &ChatPeopleList::reload);
    reload();
}

void ChatPeopleList::setOverlayHost(QWidget *host)
{
    m_overlayHost = host;
    for (int i = 0; i < m_stack->count(); ++i) {
        if (auto *cell = qobject_cast<PeopleListCell *>(m_stack->rowWidget(i)))
            cell->setOverlayHost(host);
    }
}

void ChatPeopleList::reload()
{
    m_entries.clear();
    for (const ChatPeopleListModel::ChatSectionItem &section : m_model->shownSections()) {
        m_entries.append({section, nullptr});
        for (AIDataContact *contact : m_model->contactsInSection(section.type))
            m_entries.append({std::nullopt, contact});
    }
    m_stack->reload();
    // Rows kept across the reload read their partner again (its conversations may have changed).
    for (int i = 0; i < m_stack->count(); ++i) {
        if (auto *cell = qobject_cast<PeopleListCell *>(m_stack->rowWidget(i)))
            cell->refresh();
    }
}

QWidget *ChatPeopleList::makeRow(int index)
{
    const Entry &entry = m_entries.at(index);
    if (entry.section)
        return sectionHeader(*entry.section);
    auto *cell = new PeopleListCell(entry.contact, m_model->environment(), TabIndex::chat);
    cell->setOverlayHost(m_overlayHost);
    // A pin or removal whose save failed still moves the row.
    connect(cell, &PeopleListCell::contactEdited, m_model, &ChatPeopleListModel::refresh);
    return cell;
}

PeopleListCell *ChatPeopleList::cellFor(const AIDataContact *contact)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (!m_entries.at(i).section && m_entries.at(i).contact == contact)
            return qobject_cast<PeopleListCell *>(m_stack->showRow(i));
    }
    return nullptr;
}

QStringList ChatPeopleList::shownEntries() const
{
    QStringList shown;
    for (const Entry &entry : m_entries)
        shown.append(entry.section ? entry.section->name : entry.contact ? entry.contact->name() : QString());
    return shown;
}

bool ChatPeopleList::event(QEvent *event)
{
    // Polished before its first show (as its window is built or shown), before its rows are made or laid
    // out: the last conversation opens then, so its page draws the messages while the rest of the window is
    // built. A list on a page of the window that is not shown waits until it is.
    if (event->type() == QEvent::Polish && isVisibleTo(window()))
        m_model->makeFirstSelection();
    return QWidget::event(event);
}

void ChatPeopleList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model->appeared();
}

void ChatPeopleList::hideEvent(QHideEvent *event)
{
    // A window ordered out keeps its list in place (and listening); a list hidden inside a shown window has
    // left the screen.
    if (window()->isVisible())
        m_model->disappeared();
    QWidget::hideEvent(event);
}
