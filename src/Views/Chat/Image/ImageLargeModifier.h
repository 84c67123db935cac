#pragma once

#include "Models/Chat/ContentInViewType.h"

#include <QObject>
#include <QPointer>

class LargeImageAlertVeiw;
class QDialog;
class QWidget;

// Makes a chat input answer "imageLargeNotificate" for its own place: while `isShown`, the "Image
// restrictions" card is up as a window-modal sheet on the input's window. A notice for the other place,
// or with an object that names no place, is ignored.
class ImageLargeModifier : public QObject
{
    Q_OBJECT
public:
    // Owned by `content`.
    static ImageLargeModifier *apply(QWidget *content, ContentInViewType viewType);
    ~ImageLargeModifier() override;

    ContentInViewType viewType() const { return m_viewType; }
    bool isShown() const { return m_shown; }
    void setShow(bool show);
    // The card while it is shown.
    LargeImageAlertVeiw *alert() const { return m_alert; }

Q_SIGNALS:
    void showChanged(bool shown);

private:
    ImageLargeModifier(QWidget *content, ContentInViewType viewType);
    void present();

    QWidget *m_content;
    ContentInViewType m_viewType;
    bool m_shown = false;
    QPointer<QDialog> m_sheet;
    QPointer<LargeImageAlertVeiw> m_alert;
};
