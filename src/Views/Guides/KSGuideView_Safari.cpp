/*
 * Builds the whole guide once in the constructor, as a column of title, icon lines, picture and
 * settings button. The button exists from the initialiser list on, but gets its arrow, height,
 * place and click handler only at the end. A click runs the callback the owner passed in, so the
 * view itself does nothing with Safari. The settings store is held by reference and written at
 * each showing, so it must outlive the view.
 */
#include "Views/Guides/KSGuideView_Safari.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Views/Guides/GuideButton.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// A label named "title" inside the button matches both title rules; the longer selector is the
// more specific one, so it gets 18px instead of 29px.
const char *viewStyle = R"(
#title { color: @mac-black-white; font-size: 29px; font-weight: 900; }
#line { color: @mac-invite-text; font-size: 16px; font-weight: 400; }
#settings QLabel#title { color: @mac-text-userchat; font-size: 18px; font-weight: 700; }
)";

// The label is made without a parent, so the caller has to hand it to something that takes it
// over, such as a layout.
QLabel *imageLabel(const QString &name, qreal ratio)
{
    auto *image = new QLabel;
    image->setPixmap(NamedImage::pixmap(name, QSize(), ratio));
    return image;
}
} // namespace

KSGuideView_Safari::KSGuideView_Safari(SettingsStore &settings, std::function<void()> openSettings,
                                       QWidget *parent)
    : QWidget(parent)
    , m_store(settings)
    , m_settings(new GuideButton(QStringLiteral("settings"), tr("Go to Safari Settings"),
                                 QMargins(24, 0, 24, 0),
                                 {QStringLiteral("mac-guide-btn-gral"), QStringLiteral("mac-guide-btn-grar"),
                                  false, 23, QString(), 0}))
{
    setObjectName(QStringLiteral("KSGuideView_Safari"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));

    auto *column = new QVBoxLayout(this);
    // 40 and 49 are the side margins set on the next line: 502 + 40 + 49 = 591, which leaves
    // exactly 502 for the content. Change them together.
    setFixedWidth(contentWidth + 40 + 49);
    column->setContentsMargins(40, 34, 49, 48);
    column->setSpacing(0);

    auto *title = new QLabel(tr("Enable Orbel Extension for Safari"));
    title->setObjectName(QStringLiteral("title"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFixedWidth(contentWidth);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(26);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(14);
    const std::pair<const char *, QString> pages[] = {
        {"mac-safari-guide1", tr("Orbel goes beyond desktop with our browser extension!")},
        {"mac-safari-guide2",
         tr("Supercharge your browsing, simplify tasks, summarize, query, translate, and more.")},
        {"mac-safari-guide3", tr("Enable in Safari settings for seamless productivity.")},
    };
    for (const auto &[icon, text] : pages) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(imageLabel(QString::fromLatin1(icon), devicePixelRatioF()), 0, Qt::AlignVCenter);
        auto *line = new QLabel(text);
        line->setObjectName(QStringLiteral("line"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        // The stretch gives the text all the width the icon leaves, and the line wraps within
        // that.
        row->addWidget(line, 1);
        lines->addLayout(row);
    }
    column->addLayout(lines);
    column->addSpacing(26);

    column->addWidget(imageLabel(QStringLiteral("guide_safari"), devicePixelRatioF()), 0, Qt::AlignHCenter);
    column->addSpacing(26);

    m_settings->setFixedHeight(46);
    m_settings->addTrailing(imageLabel(QStringLiteral("guide_right"), devicePixelRatioF()), 8);
    column->addWidget(m_settings, 0, Qt::AlignHCenter);
    // The lambda holds its own copy of the callback. It must not be empty, since calling an empty
    // std::function throws.
    connect(m_settings, &QPushButton::clicked, this, [openSettings] { openSettings(); });
}

void KSGuideView_Safari::showEvent(QShowEvent *event)
{
    // Stored on showing, not on construction, so a guide that is built but not shown does not
    // count as seen. Later showings write the same value again.
    m_store.setValue(SettingsKeys::guideViewSafari, true);
    QWidget::showEvent(event);
}
