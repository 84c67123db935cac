#pragma once

#include "Foundation/CurrentValueSubject.h"
#include "Foundation/Keys/KeyCombo.h"
#include "Foundation/PassthroughSubject.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class AIDataChatPeople;
class AIDataContact;
class SettingsStore;

// App-wide interface state shared by views that do not hold each other: published values (properties with
// change signals), event subjects, the chat text size and the two global hot keys. Main thread only.
class GlobalStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QPointF promptPoint READ promptPoint WRITE setPromptPoint NOTIFY promptPointChanged)
    Q_PROPERTY(SettingsPage selectMenu READ selectMenu WRITE setSelectMenu NOTIFY selectMenuChanged)
    Q_PROPERTY(
        bool orbelShortcutsIsSetting MEMBER m_orbelShortcutsIsSetting NOTIFY orbelShortcutsIsSettingChanged)
    Q_PROPERTY(bool askShortcutsIsSetting MEMBER m_askShortcutsIsSetting NOTIFY askShortcutsIsSettingChanged)
    Q_PROPERTY(bool sendMsgShortcutsIsSetting MEMBER m_sendMsgShortcutsIsSetting NOTIFY
                   sendMsgShortcutsIsSettingChanged)
    Q_PROPERTY(float chatContenSize READ chatContenSize NOTIFY chatContenSizeChanged)
    Q_PROPERTY(QString inputAtSearchKey READ inputAtSearchKey WRITE setInputAtSearchKey NOTIFY
                   inputAtSearchKeyChanged)
    Q_PROPERTY(bool isInputAnalyze READ isInputAnalyze WRITE setIsInputAnalyze NOTIFY isInputAnalyzeChanged)
    Q_PROPERTY(
        double inputTextLength READ inputTextLength WRITE setInputTextLength NOTIFY inputTextLengthChanged)
public:
    enum class SettingsPage { general, shortcut, quickAction, aiProvider, account, about };
    Q_ENUM(SettingsPage)

    static constexpr float chatContentSizeMax = 20;
    static constexpr float chatContentSizeMin = 12;
    static constexpr float chatContentSizeNormal = 14;

    static GlobalStatus &shared();
    explicit GlobalStatus(SettingsStore &localStorage, QObject *parent = nullptr);

    QPointF promptPoint() const { return m_promptPoint; }
    void setPromptPoint(QPointF point);
    SettingsPage selectMenu() const { return m_selectMenu; }
    void setSelectMenu(SettingsPage page);

    // The chat text size; the stored one is read when the object is made (14 when outside 12..20).
    float chatContenSize() const { return m_chatContenSize; }
    void setChatContentSize(float size);
    // A stored size outside 12..20 (or none) reads as 14.
    float storedChatContentSize() const;

    // The hot key stored under `keyName`: none when absent or not an array of numbers.
    std::optional<KeyCombo> storedShortcutKeys(const QString &keyName) const;
    void saveSidebarShortcut(const KeyCombo &keys);
    void saveAskShortcut(const KeyCombo &keys);
    std::optional<QString> sidebarShortcutText() const;
    std::optional<QString> askShortcutText() const;
    void resetShortcuts();
    // Where the desktop binds the hot keys (Wayland): what it made of the one stored under `keyName`, in its
    // own words, or empty when nothing is bound ("Not set" then). The texts above read it in place of the
    // stored combination; a change is sent as a change of that shortcut.
    void setDesktopShortcutText(const QString &keyName, const QString &text);
    // The stored combination is what the desktop binds (GNOME's custom shortcuts run it).
    void clearDesktopShortcutText(const QString &keyName);

    // The bot choices of group chats, not stored. Each assignment signals, also of an equal value: the chat
    // input and header hear a repeated choice. Bots that their context deletes read as none.
    AIDataChatPeople *defaultRobot() const;
    void setDefaultRobot(AIDataChatPeople *robot);
    AIDataChatPeople *selectedRobot() const;
    void setSelectedRobot(AIDataChatPeople *robot);
    bool isInputAnalyze() const { return m_isInputAnalyze; }
    void setIsInputAnalyze(bool analyze);
    // What the chat input's keyword analysis publishes (also an equal value): the keyword typed after "@"
    // or "/", and the width in points of the text before the caret.
    QString inputAtSearchKey() const { return m_inputAtSearchKey; }
    void setInputAtSearchKey(const QString &key);
    double inputTextLength() const { return m_inputTextLength; }
    void setInputTextLength(double length);
    // The bots the message being written mentions; signals nothing.
    QList<QPointer<AIDataChatPeople>> atRobots;

    static QString notSetText();
    static KeyCombo defaultSidebarShortcut();
    static KeyCombo defaultAskShortcut();

    CurrentValueSubject<bool> askSortcutsChanged{true};
    CurrentValueSubject<bool> sidebarSortcutsChanged{true};
    CurrentValueSubject<bool> sendMsgSortcutsChanged{true};
    PassthroughSubject<bool> inviteAction;
    PassthroughSubject<bool> switchToOtherAction;
    PassthroughSubject<bool> inputDraftChanged;
    PassthroughSubject<bool> currentRobotChatModeChanged;
    PassthroughSubject<bool> receiveMessageAction;
    // The chat partner a list has just opened (the chat view follows it).
    PassthroughSubject<AIDataContact *> currentRobotChanged;

    double startTime;
    bool fromGuide = false;
    bool hasNewVersion = false;

Q_SIGNALS:
    void promptPointChanged();
    void selectMenuChanged();
    void orbelShortcutsIsSettingChanged();
    void askShortcutsIsSettingChanged();
    void sendMsgShortcutsIsSettingChanged();
    void chatContenSizeChanged();
    void inputAtSearchKeyChanged();
    void isInputAnalyzeChanged();
    void defaultRobotChanged();
    void selectedRobotChanged();
    void inputTextLengthChanged();

private:
    std::optional<QString> shortcutText(const QString &keyName, const KeyCombo &fallback) const;

    SettingsStore &m_store;
    QHash<QString, QString> m_desktopShortcutTexts;
    QPointF m_promptPoint;
    SettingsPage m_selectMenu = SettingsPage::general;
    bool m_orbelShortcutsIsSetting = false;
    bool m_askShortcutsIsSetting = false;
    bool m_sendMsgShortcutsIsSetting = false;
    float m_chatContenSize = chatContentSizeNormal;
    QString m_inputAtSearchKey;
    bool m_isInputAnalyze = false;
    QPointer<AIDataChatPeople> m_defaultRobot;
    QPointer<AIDataChatPeople> m_selectedRobot;
    double m_inputTextLength = 0;
};
