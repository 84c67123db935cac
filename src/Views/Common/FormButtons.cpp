/*
 * Lays out a cancel and a commit button and shows the commit's progress. Presses are not handled
 * here: the owner connects to the buttons through the accessors and describes its request by
 * calling setState(), which restyles the commit button each time.
 */
#include "Views/Common/FormButtons.h"

#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QPushButton>

namespace {
constexpr int spinnerSize = 28;
}

FormButtons::FormButtons(const QString &commitText, QWidget *parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_commit(new QPushButton(commitText, this))
    , m_spinner(new LoadingView(QStringLiteral("loading_black"), QSize(spinnerSize, spinnerSize), m_commit))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(24);
    m_row->addStretch();
    m_cancel->setObjectName(QStringLiteral("formCancel"));
    m_cancel->setFlat(true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    ThemedStyleSheet::apply(m_cancel, QStringLiteral("QPushButton { border: none; color: @mac-text-subtitle; "
                                                     "font-size: 16px; font-weight: 600; padding: 0 4px; }"));
    m_commit->setObjectName(QStringLiteral("formCommit"));
    m_commit->setFixedHeight(36);
    m_commit->setCursor(Qt::PointingHandCursor);
    // The button owns the effect; setState() finds it again through graphicsEffect() to dim the
    // button.
    m_commit->setGraphicsEffect(new QGraphicsOpacityEffect(m_commit));
    m_row->addWidget(m_cancel);
    m_row->addWidget(m_commit);
    m_spinner->hide();
    setState(false, false, false);
}

// Being enabled is independent of the look: the disabled rule repeats the normal colours, so only
// the opacity shows that there is nothing to commit.
void FormButtons::setState(bool enabled, bool ready, bool busy)
{
    m_commit->setEnabled(enabled);
    // While a request runs the label takes the button's colour and the spinner shows over it.
    ThemedStyleSheet::apply(
        m_commit, QStringLiteral("QPushButton { border: none; border-radius: 18px; background: @mac-btn3; "
                                 "color: @%1; font-size: 16px; font-weight: 600; padding: 0 24px; }"
                                 "QPushButton:disabled { background: @mac-btn3; color: @%1; }")
                      .arg(busy ? QStringLiteral("mac-btn3") : QStringLiteral("mac-bg-light")));
    // A busy button stays at full strength even when `ready` is false, for the effect would fade
    // the spinner, its child, as well.
    if (auto *dim = qobject_cast<QGraphicsOpacityEffect *>(m_commit->graphicsEffect()))
        dim->setOpacity(ready || busy ? 1.0 : 0.5);
    m_spinner->setVisible(busy);
    // A button 120 wide and 36 high puts the 28-point spinner at (46, 4).
    if (busy)
        m_spinner->move((m_commit->width() - spinnerSize) / 2, (m_commit->height() - spinnerSize) / 2);
}
