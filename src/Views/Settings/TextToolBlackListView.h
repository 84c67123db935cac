#pragma once

#include <QWidget>

class GeneralPageModel;
class QVBoxLayout;

// The applications where the quick text tools stay off, in the General page's text-tools card while its
// switch is on: a heading, "You haven't added any apps yet." or one row per application with a delete
// button; at most 450 points high, then it scrolls. Following new entries starts when it shows and ends when
// it hides.
class TextToolBlackListView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxHeight = 450;

    explicit TextToolBlackListView(GeneralPageModel &model, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();

    GeneralPageModel &m_model;
    QWidget *m_panel;
    QVBoxLayout *m_rows;
};
