#pragma once

#include "Core/QuickAsk/LanguageCode.h"

#include <QWidget>

class LanguageCodesViewModel;

// One row of the language list: the check mark of the host's language, the native and the English name,
// and "Enter" while highlighted, on the highlight's background while the list takes keys.
class LanguageCodeView : public QWidget
{
    Q_OBJECT
public:
    LanguageCodeView(LanguageCodesViewModel &model, LanguageCode languageCode, QWidget *parent = nullptr);

    LanguageCode languageCode() const { return m_languageCode; }
    bool isHighlighted() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    LanguageCodesViewModel &m_model;
    LanguageCode m_languageCode;
};
