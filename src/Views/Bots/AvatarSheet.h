#pragma once

#include <QString>
#include <QWidget>

class ContentButton;
class QVBoxLayout;

// What the two avatar sheets share: a rounded sheet in the buttons' colour, a close button at its top
// right and a title below it. The close button and Esc only ask to close.
class AvatarSheet : public QWidget
{
    Q_OBJECT
public:
    ContentButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

protected:
    struct Title
    {
        QString text;
        int inset = 0; // from either side
        int raise = 0; // above where the row would put it
    };
    // `name` names the sheet ("<name>View") and its close button ("<name>Close").
    AvatarSheet(const QString &name, const Title &title, QWidget *parent);

    // The sheet's column: what a sheet adds goes below the title.
    QVBoxLayout *column() const { return m_column; }

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ContentButton *m_close;
    QVBoxLayout *m_column;
};
