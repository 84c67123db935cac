/*
 * Draws a bot's signature as wrapped plain text on a rounded card of fixed width. The constructor
 * sets font, margin and wrap width, then runs the same refresh that later property changes of the
 * bot trigger. That refresh refills the document and resizes the widget, so painting only has to
 * draw a finished layout.
 */
#include "Views/Bots/KSRobotListViewPeopleSignature.h"

#include "Views/Bots/KSRobotRowDelegate.h"
#include "Widgets/Style/AppPalette.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>

namespace {
// Points of the tip's layout.
constexpr int inset = 8;
constexpr qreal lineSpacing = 3.5;
constexpr qreal cornerRadius = 4;
} // namespace

KSRobotListView::PeopleSignature::PeopleSignature(AIDataChatPeople *people, QWidget *parent)
    : QWidget(parent)
    , m_people(people)
{
    m_document.setDefaultFont(KSRobotRowDelegate::nameFont());
    m_document.setDocumentMargin(0);
    // The wrap width is the card less both insets: 210 - 16 = 194.
    m_document.setTextWidth(tipWidth - 2 * inset);
    if (people)
        connect(people, &ManagedObject::propertyChanged, this, &PeopleSignature::refresh);
    refresh();
}

void KSRobotListView::PeopleSignature::refresh()
{
    // Plain text: a signature may come from the web service.
    m_document.setPlainText(m_people ? m_people->signature() : QString());
    // Refilling the document drops the earlier block format, so the spacing is merged in again
    // each time. It must precede the resize, because it adds to the document's height.
    QTextBlockFormat spaced;
    spaced.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    QTextCursor all(&m_document);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spaced);
    setFixedSize(sizeHint());
    update();
}

QSize KSRobotListView::PeopleSignature::sizeHint() const
{
    // Rounded up so the last line is not cut: a text 30.2 high gives 31 + 16 = 47.
    return {tipWidth, int(std::ceil(m_document.size().height())) + 2 * inset};
}

void KSRobotListView::PeopleSignature::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(card, AppPalette::color(QStringLiteral("mac-global-text-header")));
    painter.translate(inset, inset);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, AppPalette::color(QStringLiteral("mac-text-userchat")));
    m_document.documentLayout()->draw(&painter, context);
}
