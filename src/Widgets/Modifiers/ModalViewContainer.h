#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class ModalMaskView;
class QVariantAnimation;

// An in-window modal sheet over a view: a mask of the given colour covers the view, and a sheet as wide
// as the view and 70 % as high slides up into place (aligned top, centre or bottom). Showing and hiding
// follow `isPresented` with one ease-in-out of 0.35 s for mask and sheet together; a click on the mask
// sets it to false. Clicks reach the view beneath whenever `isPresented` is false, also while the
// sheet slides away. The container is a child of the covered view and stays on top of it.
// The keyboard follows the sheet: once shown it takes the focus (its content's first control, else the
// sheet itself), Esc closes it, and on closing the focus goes back to where it was before.
class ModalViewContainer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool isPresented READ isPresented WRITE setIsPresented NOTIFY isPresentedChanged)
public:
    using ContentBuilder = std::function<QWidget *()>;
    static constexpr int animationMs = 350;

    ModalViewContainer(QWidget *covered, bool isPresented, Qt::Alignment alignment, const QColor &maskColor,
                       ContentBuilder contentUI, bool showMask);

    bool isPresented() const { return m_isPresented; }
    void setIsPresented(bool presented);

    QWidget *mask() const;
    QWidget *sheet() const { return m_sheetFrame; }
    QWidget *content() const { return m_content; }
    // 0 transparent .. 1 opaque; 0 pushed down by 70 % of the height .. 1 in place.
    qreal maskOpacity() const { return m_maskOpacity; }
    qreal sheetProgress() const { return m_sheetProgress; }

Q_SIGNALS:
    void isPresentedChanged(bool isPresented);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void animateTo(qreal target);
    void apply(qreal maskOpacity, qreal sheetProgress);
    void layoutSheet();
    void takeFocus();
    void giveFocusBack();

    QWidget *m_covered;
    bool m_isPresented;
    Qt::Alignment m_alignment;
    ModalMaskView *m_mask;
    QWidget *m_sheetFrame; // casts the shadow
    QWidget *m_sheet;      // clips the content to the rounded top
    QWidget *m_content = nullptr;
    QVariantAnimation *m_animation;
    qreal m_maskOpacity;
    qreal m_sheetProgress = 0;
    qreal m_fromMask = 0, m_fromSheet = 0, m_target = 0;
    QPointer<QWidget> m_focusBefore;
    bool m_focusPending = false;
};
