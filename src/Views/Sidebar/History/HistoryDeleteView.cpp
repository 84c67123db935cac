/*
 * Fills the dialog card with a warning icon, a title, a message and two buttons, and turns each
 * click into a bool for the callback. It neither closes itself nor deletes the conversation: that
 * is left to whoever supplied the callback.
 */
#include "Views/Sidebar/History/HistoryDeleteView.h"

#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

HistoryDeleteView::HistoryDeleteView(std::function<void(bool)> callback, QWidget *parent)
    : HistoryDialogCard(parent)
    , m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("HistoryDeleteView"));
    auto *icon = new QLabel;
    icon->setPixmap(NamedImage::pixmap(QStringLiteral("largeImageWarn")));
    auto *title = new QLabel(tr("Delete this conversation?"));
    title->setObjectName(QStringLiteral("dialogTitle"));
    titleRow()->addWidget(icon);
    titleRow()->addWidget(title);
    titleRow()->addStretch();

    auto *message = new QLabel(tr("This action cannot be undone."));
    message->setObjectName(QStringLiteral("dialogMessage"));
    message->setFixedHeight(21);
    // The card's own sheet styles only the label named dialogTitle, so the message brings its own.
    ThemedStyleSheet::apply(message, QStringLiteral("QLabel { color: @mac-text-light2; font-size: 14px; }"));
    middleRow()->addWidget(message);

    // Added first, so Cancel stands before Delete. With an empty callback a click does nothing.
    connect(addButton(ButtonKind::cancel, tr("Cancel")), &QPushButton::clicked, this, [this] {
        if (m_callback)
            m_callback(false);
    });
    connect(addButton(ButtonKind::remove, tr("Delete")), &QPushButton::clicked, this, [this] {
        if (m_callback)
            m_callback(true);
    });
}
