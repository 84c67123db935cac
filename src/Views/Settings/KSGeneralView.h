#pragma once

#include <QWidget>

class GeneralPageModel;
class QLabel;
class QSlider;
class QToolButton;
class TextToolBlackListView;
class ToggleSwitch;

// The settings window's General page: under its title bar a scrolling column of five cards (appearance,
// side bar, quick text tools with the disabled applications, open at login, chat text size). It shows what
// its model publishes while it is on screen; hidden, it follows nothing.
class KSGeneralView : public QWidget
{
    Q_OBJECT
public:
    explicit KSGeneralView(GeneralPageModel &model, QWidget *parent = nullptr);

    static int sizeToSlider(float size);
    static float sliderToSize(int position);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *appearanceCard();
    QWidget *switchCard(const QString &name, const QString &title, const QString &description,
                        ToggleSwitch *toggle, QWidget *below = nullptr);
    QWidget *sizeCard();
    void refresh();

    GeneralPageModel &m_model;
    QList<QToolButton *> m_themes;
    ToggleSwitch *m_sidebar;
    ToggleSwitch *m_textTools;
    ToggleSwitch *m_openAtLogin;
    TextToolBlackListView *m_blackList;
    QSlider *m_size;
    QLabel *m_sample;
};
