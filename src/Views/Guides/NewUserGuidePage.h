#pragma once

#include "Models/Guides/NewUserGuideItem.h"

#include <QWidget>

#include <functional>

class QLImage;

// One page of the new-user guide: its heading (two lines at most), the line under it when there is one, and
// the page's animation, or the page's own view when it names none.
class NewUserGuidePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pageWidth = 500;
    static constexpr int morePageWidth = 596;
    static constexpr QSize gifSize{500, 270};

    // `operateView` makes the view shown when the item names no animation.
    NewUserGuidePage(const NewUserGuideItem &model, const std::function<QWidget *()> &operateView,
                     QWidget *parent = nullptr);

    const NewUserGuideItem &model() const { return m_model; }
    // The page's animation, or null when it shows its own view.
    QLImage *gif() const { return m_gif; }
    QWidget *operateView() const { return m_operateView; }

private:
    NewUserGuideItem m_model;
    QLImage *m_gif = nullptr;
    QWidget *m_operateView = nullptr;
};
