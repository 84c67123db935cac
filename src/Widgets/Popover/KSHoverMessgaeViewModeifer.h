#pragma once

#include "Widgets/Popover/KSPopViewModeifer.h"

// Shows a popover (usually a tip) while the pointer is over the anchor, with no delay either way; the
// popover goes as soon as the pointer leaves the anchor, also onto the popover itself, and when the anchor's
// window moves or hides.
class KSHoverMessgaeViewModeifer : public QObject
{
    Q_OBJECT
public:
    KSHoverMessgaeViewModeifer(QWidget *anchor, const KSParameter &parameters,
                               KSPopViewModeifer::ContentBuilder contentV);

    bool hover() const { return m_pop->isPresented(); }
    KSPopViewModeifer *popover() const { return m_pop; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_anchor;
    KSPopViewModeifer *m_pop;
};
