#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIUser;

// A stored prompt: one of the eight local prompts the program inserts itself, a preset prompt of the
// service, or the user's own prompt. Queries, tables and template filling live in Core/Prompts.
class AIPrompt : public ManagedObject
{
public:
    // Where a prompt is offered; `inUse` holds raw values joined by ",".
    enum class PromptUseScene { chat, ask, reading, writing };
    static QString rawValue(PromptUseScene scene);
    // Only the four exact raw values make a scene.
    static std::optional<PromptUseScene> promptUseScene(const QString &rawValue);

    static QString entityName() { return QStringLiteral("AIPrompt"); }
    static EntityDescription description();

    // `displayName` when not empty, else `name`, translated (the local prompts' names are translation keys).
    QString localizedName() const;
    // A preset prompt of the service: a key that is not empty and does not begin with "custom". The local
    // prompts (no key) and the user's own ("custom_...") are not presets.
    bool isPreset() const;
    // The formatting prompt: uniqueId "-8", or the service's key "formatting".
    bool isFormatting() const;
    // The key, or none when it is absent.
    std::optional<QString> keyValue() const;

    QString uniqueId() const { return text(QStringLiteral("uniqueId")); }
    void setUniqueId(const QString &value) { setValue(QStringLiteral("uniqueId"), value); }
    QString key() const { return text(QStringLiteral("key")); }
    void setKey(const QString &value) { setValue(QStringLiteral("key"), value); }
    QString name() const { return text(QStringLiteral("name")); }
    void setName(const QString &value) { setValue(QStringLiteral("name"), value); }
    QString displayName() const { return text(QStringLiteral("displayName")); }
    void setDisplayName(const QString &value) { setValue(QStringLiteral("displayName"), value); }
    QString shortName() const { return text(QStringLiteral("shortName")); }
    void setShortName(const QString &value) { setValue(QStringLiteral("shortName"), value); }
    QString prompt() const { return text(QStringLiteral("prompt")); }
    void setPrompt(const QString &value) { setValue(QStringLiteral("prompt"), value); }
    QString placeholder() const { return text(QStringLiteral("placeholder")); }
    void setPlaceholder(const QString &value) { setValue(QStringLiteral("placeholder"), value); }
    QString parentKey() const { return text(QStringLiteral("parentKey")); }
    void setParentKey(const QString &value) { setValue(QStringLiteral("parentKey"), value); }
    bool hasChild() const { return flag(QStringLiteral("hasChild")); }
    void setHasChild(bool value) { setValue(QStringLiteral("hasChild"), value); }
    bool isTemplate() const { return flag(QStringLiteral("isTemplate")); }
    void setIsTemplate(bool value) { setValue(QStringLiteral("isTemplate"), value); }
    QString svgIconXml() const { return text(QStringLiteral("svgIconXml")); }
    void setSvgIconXml(const QString &value) { setValue(QStringLiteral("svgIconXml"), value); }
    QString status() const { return text(QStringLiteral("status")); }
    void setStatus(const QString &value) { setValue(QStringLiteral("status"), value); }
    QString inUse() const { return text(QStringLiteral("inUse")); }
    void setInUse(const QString &value) { setValue(QStringLiteral("inUse"), value); }
    bool hide() const { return flag(QStringLiteral("hide")); }
    void setHide(bool value) { setValue(QStringLiteral("hide"), value); }
    bool barPin() const { return flag(QStringLiteral("barPin")); }
    void setBarPin(bool value) { setValue(QStringLiteral("barPin"), value); }
    qint64 barSortIndex() const { return integer(QStringLiteral("barSortIndex")); }
    void setBarSortIndex(qint64 value) { setValue(QStringLiteral("barSortIndex"), value); }
    double sortNumber() const { return number(QStringLiteral("sortNumber")); }
    void setSortNumber(double value) { setValue(QStringLiteral("sortNumber"), value); }

    AIUser *user() const;
    void setUser(const AIUser *value);

    // Not stored: the position the settings grid last gave this prompt, 0 until then; drag reordering
    // places a dropped prompt relative to it.
    double tempSortNumber() const { return m_tempSortNumber; }
    void setTempSortNumber(double value) { m_tempSortNumber = value; }

private:
    double m_tempSortNumber = 0;
};
