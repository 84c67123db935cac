#pragma once

#include <QWidget>

class KSPopViewModeifer;
class QPushButton;
class ShortcutKeyFilter;
class ShortcutsPageModel;

// The settings window's Shortcuts page: the side bar's and quick ask's hot-key rows with their recorders,
// the send-message key with its list, and "Restore default shortcuts". On screen it takes the program's key
// events for the recorder; a tap beside the controls (or anywhere in the settings window) ends a
// recording, and so does hiding the page.
class KSShortCutsView : public QWidget
{
    Q_OBJECT
public:
    explicit KSShortCutsView(ShortcutsPageModel &model, QWidget *parent = nullptr);
    ~KSShortCutsView() override;

    QPushButton *sendKeyButton() const { return m_sendKey; }
    KSPopViewModeifer *sendKeyList() const { return m_sendList; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *buildSendKeyList();
    void refresh();

    ShortcutsPageModel &m_model;
    ShortcutKeyFilter *m_filter;
    QPushButton *m_sendKey;
    KSPopViewModeifer *m_sendList = nullptr;
    QMetaObject::Connection m_tap;
};
