#pragma once

#include <QWidget>

class AccessibilityGuideModel;
class GuideButton;
class QStackedLayout;

// The input-access guide's content: the steps page (why the text tools need input access, a button to the
// help page, the program's icon to drag) and, once the check succeeds, the success page with "Got it". The
// steps page starts the model's poll when it shows.
class KSGuideViewAccessibility : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stepsWidth = 580;

    KSGuideViewAccessibility(AccessibilityGuideModel &model, const QString &languageCode,
                             std::function<void()> openSettings, std::function<void()> done,
                             QWidget *parent = nullptr);

    bool showsSuccess() const;
    GuideButton *openSettingsButton() const { return m_open; }
    GuideButton *gotItButton() const { return m_gotIt; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *stepsPage(const QString &languageCode);
    QWidget *successPage();

    AccessibilityGuideModel &m_model;
    QStackedLayout *m_pages;
    GuideButton *m_open;
    GuideButton *m_gotIt;
};
