#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIUser;

// AIPrompt's stored attributes (see Store/Engine/AttributeTable.h).
#define AIPrompt_ATTRIBUTES(A)                                                                               \
    A(QString, uniqueId, UniqueId)                                                                           \
    A(QString, key, Key)                                                                                     \
    A(QString, name, Name)                                                                                   \
    A(QString, displayName, DisplayName)                                                                     \
    A(QString, shortName, ShortName)                                                                         \
    A(QString, prompt, Prompt)                                                                               \
    A(QString, placeholder, Placeholder)                                                                     \
    A(QString, parentKey, ParentKey)                                                                         \
    A(bool, hasChild, HasChild)                                                                              \
    A(bool, isTemplate, IsTemplate)                                                                          \
    A(QString, svgIconXml, SvgIconXml)                                                                       \
    A(QString, status, Status)                                                                               \
    A(QString, inUse, InUse)                                                                                 \
    A(bool, hide, Hide)                                                                                      \
    A(bool, barPin, BarPin)                                                                                  \
    A(qint64, barSortIndex, BarSortIndex)                                                                    \
    A(double, sortNumber, SortNumber)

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

    ORBEL_ATTRIBUTES(AIPrompt_ATTRIBUTES)

    // `displayName` when not empty, else `name`, translated (the local prompts' names are translation keys).
    QString localizedName() const;
    // A preset prompt of the service: a key that is not empty and does not begin with "custom". The local
    // prompts (no key) and the user's own ("custom_...") are not presets.
    bool isPreset() const;
    // The formatting prompt: uniqueId "-8", or the service's key "formatting".
    bool isFormatting() const;
    // The key, or none when it is absent.
    std::optional<QString> keyValue() const;

    AIUser *user() const;
    void setUser(const AIUser *value);

    // Not stored: the position the settings grid last gave this prompt, 0 until then; drag reordering
    // places a dropped prompt relative to it.
    double tempSortNumber() const { return m_tempSortNumber; }
    void setTempSortNumber(double value) { m_tempSortNumber = value; }

private:
    double m_tempSortNumber = 0;
};
