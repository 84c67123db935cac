#pragma once

#include "App/Country.h"

#include <QWidget>

class QLineEdit;
class QListView;
class QStandardItemModel;
class QSortFilterProxyModel;
class SignInSheetModel;

// The country-code picker, 320 x 267: a search row over the list of countries (flag, English name, code, a
// check for the chosen one). The list is the sheet's sorted table behind a filter on the search text; the row
// the pointer last entered keeps its hover colour.
class CountryPickerView : public QWidget
{
    Q_OBJECT
public:
    explicit CountryPickerView(SignInSheetModel &model, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QListView *list() const { return m_list; }
    // The countries shown now, in order.
    QList<Country> shownCountries() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fill();

    SignInSheetModel &m_model;
    QLineEdit *m_search;
    QListView *m_list;
    QStandardItemModel *m_rows;
    QSortFilterProxyModel *m_filter;
};
