#pragma once

#include "Views/Bots/KSRobotListView.h"

#include <QPointer>
#include <QTextDocument>

// The signature tip of a bot list row: the bot's signature (empty when it has none) on a small dark card,
// 210 points wide, as high as the text. Follows changes of the stored bot.
class KSRobotListView::PeopleSignature : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tipWidth = 210;

    explicit PeopleSignature(AIDataChatPeople *people, QWidget *parent = nullptr);

    QString text() const { return m_document.toPlainText(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QPointer<AIDataChatPeople> m_people;
    QTextDocument m_document;
};
