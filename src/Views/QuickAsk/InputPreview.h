#pragma once

#include <QWidget>

class FastSmartSearchManage;
class QLabel;
class SettingsStore;
class TranslateLanguageView;

// The result page's preview of what is about to be asked, shown until an ask starts from the page: for a
// translate prompt a 44-high row with "Target language:" and the picker (else 16 points of room), then the
// title, a colon and the typed input in double quotes in a 108-high box on "mac-bg-b1". The text follows the
// typing, except while an answer is being asked.
class InputPreview : public QWidget
{
    Q_OBJECT
public:
    InputPreview(FastSmartSearchManage &manager, SettingsStore &defaults, QWidget *parent = nullptr);

    // The shown text (the title and the input between a carriage return).
    const QString &previewText() const { return m_previewText; }
    QLabel *rowLabel() const { return m_rowLabel; }
    TranslateLanguageView *picker() const { return m_picker; }
    // Stops following the manager (the page is being replaced).
    void detach();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    FastSmartSearchManage &m_manager;
    QString m_previewText;
    QString m_lastInput;
    QLabel *m_rowLabel = nullptr;
    TranslateLanguageView *m_picker = nullptr;
    QLabel *m_text;
};
