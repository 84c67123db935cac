#pragma once

#include <QCursor>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

// Hosts content under a mouse cursor of its own: while the pointer is inside, the area's cursor shows;
// on leaving (or when the area goes away) the cursor beneath comes back. Without a cursor the area shows
// no content, only a colour: "clear" when `needClear`, else "clears".
class KSTrackinAreaView : public QWidget
{
    Q_OBJECT
public:
    using ContentBuilder = std::function<QWidget *()>;

    KSTrackinAreaView(std::optional<QCursor> cusor, bool needClear, ContentBuilder content,
                      QWidget *parent = nullptr);

    std::optional<QCursor> cusor() const { return m_cusor; }
    // A new cursor takes effect at once, also while the pointer is inside; the content built first stays.
    void setCusor(const std::optional<QCursor> &cusor);
    // Pointer inside the area.
    bool inView() const { return m_inView; }
    QWidget *content() const { return m_content; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void rebuild();

    std::optional<QCursor> m_cusor;
    bool m_needClear;
    ContentBuilder m_builder;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    bool m_inView = false;
};
