/*
 * Offers a way to get global shortcuts where the desktop has to bind them, in one of two layouts
 * fixed at construction. Given an adder, it shows a button that runs it and a label for the
 * result; otherwise it lists the commands for the user to copy.
 */
#include "Views/Settings/DesktopShortcutsBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DesktopShortcutsBox::DesktopShortcutsBox(const QList<Command> &commands, Adder add, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopShortcuts"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);
    auto *intro = new QLabel(this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    // An empty std::function tests false. When one is given, `commands` is not used at all.
    if (add) {
        intro->setText(tr("This desktop does not let programs register global shortcuts. Add the two above to "
                          "its own keyboard shortcuts; a change here updates them."));
        auto *button = new QPushButton(tr("Add to the desktop's shortcuts"), this);
        button->setObjectName(QStringLiteral("addDesktopShortcuts"));
        button->setAutoDefault(false);
        m_outcome = new QLabel(this);
        m_outcome->setObjectName(QStringLiteral("desktopShortcutsOutcome"));
        m_outcome->setWordWrap(true);
        // The adder is captured by copy because the click comes after the constructor has
        // returned. It runs within the click, and each further click runs it again and replaces
        // the earlier outcome.
        connect(button, &QPushButton::clicked, this, [this, add] {
            const QString failure = add();
            m_outcome->setText(failure.isEmpty() ? tr("Added. The shortcuts work in every program.")
                                                 : tr("They could not be added: %1").arg(failure));
        });
        auto *line = new QHBoxLayout;
        line->addWidget(button);
        line->addStretch();
        column->addLayout(line);
        column->addWidget(m_outcome);
        // Ends the adder's layout here, so the command list below is not built as well. In that
        // other layout m_outcome stays null.
        return;
    }
    intro->setText(tr("This desktop does not let programs register global shortcuts. Bind these commands in "
                      "its keyboard settings:"));
    for (const Command &command : commands) {
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(command.title, this));
        auto *text = new QLineEdit(command.command, this);
        // Read-only still lets the user select the text and copy it by hand.
        text->setReadOnly(true);
        text->setObjectName(QStringLiteral("desktopCommand"));
        line->addWidget(text, 1);
        auto *copy = new QPushButton(tr("Copy"), this);
        copy->setObjectName(QStringLiteral("copyDesktopCommand"));
        copy->setAutoDefault(false);
        // A copy of the string, since `command` refers to an element of the caller's list, which
        // may be gone by the time of the click.
        const QString value = command.command;
        connect(copy, &QPushButton::clicked, this, [value] { QGuiApplication::clipboard()->setText(value); });
        line->addWidget(copy);
        column->addLayout(line);
    }
}
