#pragma once

#include "Models/QuickAsk/LanguageCodesViewModel.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>

class QScrollArea;

// The "Translate into" list of translation languages shown in a host's popover: a row per code with the
// host's language checked, the highlighted row marked with "Enter". The pointer and the keys the host hands
// over through the shared state move the highlight; a tap or Return chooses (model()). The card is
// 225 x 248 points inside 24 points of room for its shadow.
class LanguageCodesView : public QWidget
{
    Q_OBJECT
public:
    using LanguageListState = ::LanguageListState;

    static constexpr int cardWidth = 225;
    static constexpr int cardHeight = 248;
    static constexpr int shadowRoom = 24;
    static constexpr int rowHeight = 34;

    // The shortcuts every host gives the list: Down, Left, Right, Up and Return, without modifiers.
    static QList<QKeySequence> standardShortcuts();

    LanguageCodesView(LanguageListState &state, LanguageCode storageLanguage,
                      const QList<LanguageCode> &languageCodes, const QList<QKeySequence> &keyboardShortcuts,
                      QWidget *parent = nullptr);

    LanguageCodesViewModel *model() const { return m_model; }
    QWidget *card() const { return m_card; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The row of a code; null when the list does not show it.
    QWidget *row(LanguageCode code) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scrollTo(LanguageCode code, LanguageCodesViewModel::ScrollAnchor anchor);

    LanguageCodesViewModel *m_model;
    QWidget *m_card;
    QScrollArea *m_scroll;
    QList<QWidget *> m_rows;
};
