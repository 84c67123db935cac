#pragma once

#include <QPushButton>

class QHBoxLayout;
class QLabel;

// A guide's button: its label is a row of the title and any views after it (a key-cap badge, an arrow), on a
// background it paints itself: a named colour or a gradient of two, in a rounded rectangle whose corners
// never exceed a capsule's, with an optional outline. The title's font and colour come from the style sheet
// of the view it sits in ("#name QLabel#title"). The button keeps its keyboard use.
class GuideButton : public QPushButton
{
    Q_OBJECT
public:
    struct Look
    {
        // Named colours; no `fillEnd` for a plain fill, none at all for no background.
        QString fill;
        QString fillEnd;
        // The gradient runs from the top-leading to the bottom-trailing corner, else from leading to
        // trailing.
        bool diagonal = true;
        qreal radius = 0;
        // A 1-point outline in this named colour, when set.
        QString stroke;
        qreal strokeRadius = 0;
    };

    GuideButton(const QString &objectName, const QString &title, QMargins insets, const Look &look,
                QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    // A view after the title, `spacing` points from what stands before it.
    void addTrailing(QWidget *view, int spacing);
    // The title centred in a button given a size wider than its own.
    void centreTitle();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QHBoxLayout *m_row;
    QLabel *m_title;
};
