#pragma once

#include "Widgets/Popup/DragGesture.h"
#include "Widgets/Popup/PopupGeometry.h"
#include "Widgets/Popup/PopupParameters.h"
#include "Widgets/Popup/PopupSheet.h"

#include <QObject>
#include <QPointer>

class FrameGetter;
class QPropertyAnimation;
class QWidget;

// Draws a sheet over a presenting view: placed at one of nine anchors, off screen until its owner asks for
// it, then sliding in. A tap on the sheet (closeOnTap) or a vertical drag past a third of its height
// (dragToDismiss) is reported through the dismiss callback; the owner decides what closing means. The sheet
// is the presenter's sibling, stacked above it, so effects on the presenter do not reach it.
class Popup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QPointF actualCurrentOffset READ actualCurrentOffset WRITE setActualCurrentOffset)
    Q_PROPERTY(qreal lastDragPosition READ lastDragPosition WRITE setLastDragPosition)
public:
    using PopupType = ::PopupType;
    using Position = PopupPosition;
    using AppearFrom = PopupAppearFrom;
    using PopupParameters = ::PopupParameters;
    using DismissCallback = std::function<void(DismissSource)>;

    // Takes the content over; the popup belongs to the presenter.
    Popup(QWidget *presenter, const PopupParameters &params, QWidget *content, bool shouldShowContent,
          DismissCallback dismissCallback);
    ~Popup() override;

    void setShouldShowContent(bool shouldShowContent);
    // Replaces the content (deleting the old one) and keeps the sheet where it is.
    void setContent(QWidget *content);

    PopupSheet *sheet() const { return m_sheet; }
    const PopupGeometry &geometry() const { return m_geometry; }
    QPointF actualCurrentOffset() const { return m_actualCurrentOffset; }
    qreal lastDragPosition() const { return m_geometry.lastDragPosition; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setActualCurrentOffset(QPointF offset);
    void setLastDragPosition(qreal position);
    void layoutChanged();
    void moveTo(QPointF target);
    void place();
    void endDrag(qreal translation);

    QPointer<QWidget> m_presenter;
    QPointer<PopupSheet> m_sheet;
    const PopupParameters::Animation m_animation;
    const DismissCallback m_dismissCallback;
    PopupGeometry m_geometry;
    bool m_shouldShowContent;
    QPointF m_targetOffset;
    QPointF m_actualCurrentOffset;
    DragGesture m_drag;
    FrameGetter *m_presenterFrame;
    FrameGetter *m_sheetFrame;
    QPropertyAnimation *m_move;
    QPropertyAnimation *m_dragReturn;
};
