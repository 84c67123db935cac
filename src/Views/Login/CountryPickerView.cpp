/*
 * Shows a searchable list of countries for the sign-in sheet. The countries come from
 * SignInSheetModel and are copied into an item model, which a filter narrows by the search text
 * before the list view shows it. Hovering, clicking and activating a row report its country to the
 * sheet model, and the delegate reads the chosen and hovered country back from there while
 * painting. The sheet model is therefore the one place for the choice, and its changed signal just
 * repaints the rows.
 */
#include "Views/Login/CountryPickerView.h"

#include "Models/Login/CountryFlag.h"
#include "Models/Login/CountryPicker.h"
#include "Models/Login/SignInSheetModel.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// The whole Country is stored in the item under this role, so the filter, the delegate and the
// signal handlers read it from an index without a lookup table.
constexpr int countryRole = Qt::UserRole + 1;
constexpr int rowHeight = 44;

Country countryAt(const QModelIndex &index)
{
    // Works on source and filter indexes alike, since the proxy passes data through. An index
    // without this data gives a default-made Country.
    return index.data(countryRole).value<Country>();
}

// The rows the search text lets through, in the table's order.
class CountryFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSearchKey(const QString &key)
    {
        m_key = key;
        // Has the rows tested again with the new key; without it the list would keep the old
        // result.
        invalidateRowsFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // The row number here counts in the source model, so the index must be made there and not
        // in this proxy.
        return CountryPicker::matches(countryAt(sourceModel()->index(row, 0, parent)), m_key);
    }

private:
    QString m_key;
};

// One row: a 4-point strip, then flag, name (cut at the end), " (+code)" and the check of the chosen country,
// on the chosen or hover colour.
class CountryRowDelegate : public QStyledItemDelegate
{
public:
    // Holds the sheet model by reference and copies nothing from it, so a repaint is enough to
    // show a new choice.
    CountryRowDelegate(SignInSheetModel &model, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {320, rowHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Country country = countryAt(index);
        const QString abbreviation = country.abbreviation.value_or(QString());
        // In a list 320 wide a row is 304 by 40: 8 points are left free on each side and the
        // 4-point strip on top.
        const QRect row = option.rect.adjusted(8, 4, -8, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QString background;
        // The test for empty keeps a country without an abbreviation from matching an empty choice
        // in the model. The chosen colour is tested first, so it stays under the mouse.
        if (!abbreviation.isEmpty() && abbreviation == m_model.abbreviation())
            background = QStringLiteral("mac-select-1");
        else if (!abbreviation.isEmpty() && abbreviation == m_model.hoverAbbreviation())
            background = QStringLiteral("mac-country-hover");
        if (!background.isEmpty()) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(row), 6, 6);
            painter->fillPath(shape, AppPalette::color(background));
        }
        // The outline marks the keyboard's row, which can be another than the chosen country: this
        // selection belongs to the list view, the choice to the sheet model.
        if (option.state & QStyle::State_HasFocus && option.state & QStyle::State_Selected) {
            painter->setPen(QPen(AppPalette::color(QStringLiteral("mac-btn3")), 1));
            // The half-point inset puts the middle of the 1-point line inside the row, so its
            // outer edge is not cut off.
            painter->drawRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        QFont font = option.font;
        font.setPixelSize(14);
        painter->setFont(font);
        // Measured with the very font the painter uses, or the widths below would not fit the
        // drawn text.
        const QFontMetrics metrics(font);
        int x = row.left() + 12;
        const QString flag = countryFlag(abbreviation);
        painter->setPen(AppPalette::color(QStringLiteral("mac-text-light2")));
        painter->drawText(QRect(x, row.top(), 24, row.height()), Qt::AlignVCenter | Qt::AlignLeft, flag);
        x += metrics.horizontalAdvance(flag) + 5;
        const QString code = country.code ? QStringLiteral(" (+%1)").arg(*country.code) : QString();
        const bool chosen = !abbreviation.isEmpty() && abbreviation == m_model.abbreviation();
        const int checkWidth = chosen ? NamedImage::size(QStringLiteral("check")).width() + 12 : 0;
        // The name gets what the flag, the code and the check leave over. With the row's right at
        // 311, x at 43, a code 40 wide and no check it has 228 points; a check 16 wide takes 28
        // more and leaves 200.
        const int nameRoom = row.right() - checkWidth - metrics.horizontalAdvance(code) - x;
        const QString name =
            metrics.elidedText(country.english.value_or(QString()), Qt::ElideRight, nameRoom);
        painter->drawText(QRect(x, row.top(), nameRoom, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                          name);
        // Moves on by the width of the name as cut, so the code follows it directly and is not
        // pushed out by a long name.
        x += metrics.horizontalAdvance(name);
        painter->drawText(QRect(x, row.top(), row.right() - x, row.height()),
                          Qt::AlignVCenter | Qt::AlignLeft, code);
        if (chosen) {
            const QSize size = NamedImage::size(QStringLiteral("check"));
            const QRect check(row.right() - 12 - size.width(), row.center().y() - size.height() / 2,
                              size.width(), size.height());
            painter->drawPixmap(check, NamedImage::pixmap(QStringLiteral("check"), size,
                                                          painter->device()->devicePixelRatioF()));
        }
        // The view paints its rows with one painter, so pen, font and render hints must not carry
        // over to the next row.
        painter->restore();
    }

private:
    SignInSheetModel &m_model;
};
} // namespace

CountryPickerView::CountryPickerView(SignInSheetModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_search(new QLineEdit)
    , m_list(new QListView)
    , m_rows(new QStandardItemModel(this))
    , m_filter(new CountryFilter(this))
{
    setFixedSize(320, 267);
    ThemedStyleSheet::apply(this, QStringLiteral("QLineEdit { background: transparent; border: none;"
                                                 " color: @mac-text-header; font-size: 14px; }"
                                                 "QListView { background: transparent; border: none; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *searchRow = new QWidget;
    searchRow->setFixedHeight(36);
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(20, 0, 12, 0);
    searchLayout->setSpacing(7);
    searchLayout->addWidget(new NamedImageLabel(QStringLiteral("search")));
    m_search->setPlaceholderText(tr("Search for countries"));
    searchLayout->addWidget(m_search, 1);
    column->addWidget(searchRow);

    m_filter->setSourceModel(m_rows);
    m_list->setModel(m_filter);
    // The view does not take ownership of a delegate, so the list is also given as its parent.
    m_list->setItemDelegate(new CountryRowDelegate(m_model, m_list));
    // The entered signal needs mouse tracking; without it hovering would report nothing unless a
    // button is held down.
    m_list->setMouseTracking(true);
    // The rows are all 44 high, so the view may measure one and need not ask for the size of each.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_list, 1);

    connect(m_search, &QLineEdit::textChanged, &m_model, &SignInSheetModel::setSearchKey);
    // The sheet model and the filter each get the text, the first to keep it and the second to
    // narrow the rows. The cast holds because the constructor makes m_filter as a CountryFilter.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &key) { static_cast<CountryFilter *>(m_filter)->setSearchKey(key); });
    connect(m_list, &QListView::entered, this,
            [this](const QModelIndex &index) { m_model.hoverCountry(countryAt(index)); });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { m_model.selectCountry(countryAt(index)); });
    // Lets the keyboard choose the current row as a click does.
    connect(m_list, &QListView::activated, this,
            [this](const QModelIndex &index) { m_model.selectCountry(countryAt(index)); });
    connect(&m_model, &SignInSheetModel::countriesChanged, this, &CountryPickerView::fill);
    // A new choice or hover changes no item data, so the view would not repaint by itself. The
    // update goes to the viewport, as that is the widget the rows are drawn on.
    connect(&m_model, &SignInSheetModel::changed, m_list->viewport(), qOverload<>(&QWidget::update));
    // Set after the connections are made, so a search text kept in the model also reaches the
    // filter, and before fill(), so the rows are filtered as they arrive.
    m_search->setText(m_model.searchKey());
    fill();
}

// Rebuilds the source rows from the sheet model in its order; the search key stays in the filter
// and applies to the new rows.
void CountryPickerView::fill()
{
    m_rows->clear();
    for (const Country &country : m_model.allCountrys()) {
        auto *item = new QStandardItem;
        item->setData(QVariant::fromValue(country), countryRole);
        // The delegate draws the name itself and the item has no display text, so assistive tools
        // get the name through this role.
        item->setData(country.english.value_or(QString()), Qt::AccessibleTextRole);
        m_rows->appendRow(item);
    }
}

QList<Country> CountryPickerView::shownCountries() const
{
    QList<Country> shown;
    // Counts in the filter rather than in the source rows, so the result is what the current
    // search lets through.
    for (int row = 0; row < m_filter->rowCount(); ++row)
        shown.append(countryAt(m_filter->index(row, 0)));
    return shown;
}

void CountryPickerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    // The search field and the list have transparent backgrounds, so this rounded shape shows
    // behind both.
    painter.fillPath(shape, AppPalette::color(QStringLiteral("mac-bg-dark2")));
}
