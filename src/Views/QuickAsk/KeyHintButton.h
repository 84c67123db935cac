#pragma once

#include <QAbstractButton>
#include <QStringList>

#include <optional>

// A key hint that is a button: a title and its key caps ("Close Window" esc, "Continue in chat" Ctrl J), 25
// high, with a hover background ("mac-stroke-1") while the pointer is over it and its owner allows it (by
// default while it is enabled). Used in the quick-ask panel's bottom bars.
class KeyHintButton : public QAbstractButton
{
    Q_OBJECT
public:
    // `spacing`: between the title and the key caps (which stand 2 apart).
    KeyHintButton(const QString &title, const QStringList &keyCaps, int spacing, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return text(); }
    const QStringList &keyCaps() const { return m_keyCaps; }
    // Whether the hover background may show (none: while enabled).
    void setHoverAllowed(std::optional<bool> allowed);
    // Whether the hover background shows now.
    bool showsHover() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QFont titleFont() const;
    QFont capFont() const;

    QStringList m_keyCaps;
    int m_spacing;
    bool m_hover = false;
    std::optional<bool> m_hoverAllowed;
};
