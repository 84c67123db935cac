#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class ContentButton;
class FastSmartSearchManage;
class KSPopViewModeifer;
class KeyboardShortcutButton;
class LanguageCodesView;
class QLabel;
class SettingsStore;
class TranslateLanguageModel;

// The result page's translate picker: a 28-high button on "mac-bg-popup-1" with the target's title and the
// "mac-orbel-prompt-up" image, which opens the language list in a popover above it. While the list is open,
// Down, Up and Return reach it and the page's text field lets go of the keyboard; closing gives it back.
class TranslateLanguageView : public QWidget
{
    Q_OBJECT
public:
    TranslateLanguageView(FastSmartSearchManage &manager, SettingsStore &defaults, QWidget *parent = nullptr);

    TranslateLanguageModel &model() const { return *m_model; }
    ContentButton *button() const { return m_button; }
    QLabel *titleLabel() const { return m_title; }
    KSPopViewModeifer *popover() const { return m_popover; }
    // The list while it shows, else null.
    LanguageCodesView *list() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void endEditing();
    void resumeEditing();

    TranslateLanguageModel *m_model;
    ContentButton *m_button;
    QLabel *m_title;
    KSPopViewModeifer *m_popover;
    QPointer<LanguageCodesView> m_list;
    QList<KeyboardShortcutButton *> m_shortcuts;
    QPointer<QWidget> m_editing;
};
