#pragma once

#include <QWidget>

#include <functional>

class AppContext;
class GuideButton;
class QPushButton;
class LineLimitedLabel;

// What is new in this version: the title with the program's version, the logo beside the list of changes, a
// line inviting feedback and "OK" (also Return), with a small close button in the top-leading corner whose
// cross shows only under the pointer. Always in the light look. Coming into view stores that it was seen.
class WhatsNewGuideView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 598;

    // `close` closes the window (the "OK" button, Return and the corner button).
    WhatsNewGuideView(AppContext &context, std::function<void()> close, QWidget *parent = nullptr);

    // The title as shown.
    QString version() const { return m_version; }
    bool isCloseHover() const { return m_isCloseHover; }
    QPushButton *closeButton() const { return m_close; }
    GuideButton *okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCloseHover(bool hover);

    AppContext &m_context;
    QString m_version;
    bool m_isCloseHover = false;
    LineLimitedLabel *m_title;
    QPushButton *m_close;
    GuideButton *m_ok;
};
