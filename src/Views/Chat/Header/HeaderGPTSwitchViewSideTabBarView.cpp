/*
 * Shows the model switch as a row of tabs and keeps their look in step with the model. The
 * constructor makes one tab per title, and the set of tabs stays fixed from then on. A click only
 * asks the model to select an index; the bar changes its look when the model reports a change.
 * restyle() sets the icons and colours anew from the model, at the end of construction, after a
 * model change and after a change of look.
 */
#include "Views/Chat/Header/HeaderGPTSwitchViewSideTabBarView.h"

#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/OnLookChange.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int barHeight = 28;
// The bar's height less its margins, 28 - 2 - 2. The tabs' 12px corner radius is half of this, so
// change them together.
constexpr int tabHeight = 24;

// Writes a colour for a style sheet, with its own alpha multiplied by the opacity: alpha 0.5 at
// opacity 0.6 gives 0.300. The fixed three decimals keep exponents out of the text.
QString rgba(QColor color, qreal opacity = 1)
{
    color.setAlphaF(color.alphaF() * opacity);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}
} // namespace

HeaderGPTSwitchView::SideTabBarView::SideTabBarView(HeaderGPTSwitchViewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("SideTabBarView"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(barHeight);
    ThemedStyleSheet::apply(this, QStringLiteral("#SideTabBarView { background-color: @mac-stroke-dark; "
                                                 "border-radius: 14px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    for (int i = 0; i < model.models().size(); ++i) {
        Tab tab;
        tab.button = new ContentButton(this);
        tab.button->setObjectName(QStringLiteral("tab%1").arg(i));
        tab.button->setFixedHeight(tabHeight);
        auto *label = new QHBoxLayout(tab.button);
        label->setContentsMargins(6, 0, 8, 0);
        label->setSpacing(0);
        tab.icon = new NamedImageLabel(model.iconName(i), {}, tab.button);
        tab.title = new QLabel(model.models()[i], tab.button);
        tab.title->setFixedHeight(tabHeight);
        label->addWidget(tab.icon);
        label->addWidget(tab.title);
        // The index is captured by value, so each button keeps its own. Tabs are appended in the
        // same order, which makes an index into m_tabs valid for the model too.
        connect(tab.button, &ContentButton::clicked, this, [this, i] { m_model.selectTitle(i); });
        row->addWidget(tab.button);
        m_tabs.append(tab);
    }
    connect(&model, &HeaderGPTSwitchViewModel::changed, this, &SideTabBarView::restyle);
    // The dimmed text mixes a named colour with an opacity: worked out again for a new look.
    OnLookChange::follow(
        this, [this] { restyle(); }, OnLookChange::Stage::styleSheets);
    // The tabs have no colours yet; this call gives them their first ones.
    restyle();
}

// value() returns a Tab of null pointers for an index out of range, so such an index gives an
// empty string.
QString HeaderGPTSwitchView::SideTabBarView::tabIconName(int i) const
{
    const NamedImageLabel *icon = m_tabs.value(i).icon;
    return icon ? icon->imageName() : QString();
}

void HeaderGPTSwitchView::SideTabBarView::restyle()
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        const Tab &tab = m_tabs[i];
        const bool selected = m_model.isSelected(i);
        tab.icon->setImageName(m_model.iconName(i));
        tab.button->setStyleSheet(
            QStringLiteral("ContentButton { background-color: %1; border-radius: 12px; }")
                .arg(rgba(
                    AppPalette::color(selected ? QStringLiteral("mac-bg-dark") : QStringLiteral("clear")))));
        const QColor text = selected ? AppPalette::color(QStringLiteral("mac-text-header"))
                                     : AppPalette::color(QStringLiteral("mac-black-white"));
        tab.title->setStyleSheet(
            QStringLiteral("QLabel { color: %1; font-size: 12px; font-weight: 400; padding-left: 3px; }")
                .arg(rgba(text, selected ? 1.0 : 0.6)));
    }
}
