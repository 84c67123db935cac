/*
 * Shows one row of a shared ShortcutRecorder and sends clicks back to it. The box keeps no
 * recording state of its own: clicks only call the recorder, and refresh() reads the row's text
 * and state again on each changed() signal. The recorder is held by reference and must outlive the
 * box.
 */
#include "Views/Settings/ShortcutRecorderBox.h"

#include "Widgets/Style/NamedImage.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

ShortcutRecorderBox::ShortcutRecorderBox(ShortcutRecorder &recorder, ShortcutRecorder::Row row, QWidget *parent)
    : QWidget(parent)
    , m_recorder(recorder)
    , m_row(row)
    , m_text(new QPushButton)
    , m_clear(new QToolButton)
{
    setObjectName(row == ShortcutRecorder::Row::orbel ? QStringLiteral("orbelShortcutBox")
                                                      : QStringLiteral("askShortcutBox"));
    setProperty("class", QStringLiteral("shortcutBox"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(198, 34);
    setCursor(Qt::PointingHandCursor);
    auto *row_ = new QHBoxLayout(this);
    row_->setContentsMargins(12, 0, 12, 0);
    row_->setSpacing(0);
    m_text->setObjectName(QStringLiteral("shortcutText"));
    m_text->setFlat(true);
    m_text->setAutoDefault(false);
    m_text->setCursor(Qt::PointingHandCursor);
    m_clear->setObjectName(QStringLiteral("shortcutClear"));
    m_clear->setIcon(NamedImage::icon(QStringLiteral("mac-shortcuts-delete")));
    m_clear->setIconSize(QSize(16, 16));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setToolTip(tr("Clear shortcut"));
    row_->addWidget(m_text);
    row_->addStretch();
    row_->addWidget(m_clear);
    connect(m_text, &QPushButton::clicked, this, [this] { m_recorder.startRecording(m_row); });
    connect(m_clear, &QToolButton::clicked, this, [this] { m_recorder.clearShortcut(m_row); });
    // The signal carries later changes only, so the constructor also calls refresh() once for the
    // first display.
    connect(&m_recorder, &ShortcutRecorder::changed, this, &ShortcutRecorderBox::refresh);
    refresh();
}

void ShortcutRecorderBox::mousePressEvent(QMouseEvent *event)
{
    // Reached by presses on the margins and the empty stretch, since the two buttons take their
    // own. Recording starts here on the press, but on the text button only once the click is
    // complete.
    m_recorder.startRecording(m_row);
    event->accept();
}

void ShortcutRecorderBox::refresh()
{
    const ShortcutRecorder::State state = m_recorder.state(m_row);
    m_text->setText(m_recorder.text(m_row));
    const bool recording = state == ShortcutRecorder::State::setting;
    // Style sheet rules that depend on a property are not evaluated again when it changes, so the
    // button is unpolished and polished. The comparison spares that work when only the text
    // changed.
    if (m_text->property("recording").toBool() != recording) {
        m_text->setProperty("recording", recording);
        m_text->style()->unpolish(m_text);
        m_text->style()->polish(m_text);
    }
    m_clear->setVisible(state == ShortcutRecorder::State::normal || state == ShortcutRecorder::State::seted);
}
