#pragma once

#include <QMargins>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class ContentButton;
class QFrame;
class QLabel;
class QVBoxLayout;

// A menu for a popover: rows of an image and a text (40 high, the text in 14 points "mac-text-light", the
// hover plate "mac-bg-popup-4" with corners of 8), 1-point separators in "mac-stroke-1", on a
// "mac-bg-popup-1" plate with rounded corners, a soft black shadow around it and an outline when its width
// is above 0. The rows and what each does are the owner's; the sizes and the outline are its Design.
class PopoverMenuView : public QWidget
{
    Q_OBJECT
public:
    struct Design
    {
        int margin = 0;  // from the edge to the plate: room for the shadow
        int padding = 0; // from the plate to the rows
        qreal radius = 0;
        int shadowWidth = 0;
        qreal shadowOpacity = 0;
        QString outlineColor;
        std::function<qreal()> outlineWidth; // asked at each paint; 0: no outline
        QSize imageSize;                     // empty: the image's own size
        QMargins rowMargins;
        int rowSpacing = 0;
        QMargins textMargins;
        QMargins separatorMargins;
    };

    explicit PopoverMenuView(Design design, QWidget *parent = nullptr);

    const Design &design() const { return m_design; }
    // The rows shown, top to bottom.
    QList<ContentButton *> rows() const { return m_rows; }

protected:
    // A row under the ones made so far; `image` also names the row's button. Returns the row's text, for a
    // tag beside it.
    QLabel *addRow(const QString &image, const QString &text, std::function<void()> chosen);
    QFrame *addSeparator();

    void paintEvent(QPaintEvent *event) override;

private:
    Design m_design;
    QVBoxLayout *m_column;
    QList<ContentButton *> m_rows;
};
