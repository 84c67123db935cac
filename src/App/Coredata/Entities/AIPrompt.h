/*
 * Gives typed access to one prompt record whose values live in the managed object under attribute
 * names, not in C++ fields. Getters convert the named value through the base class's typed
 * readers, and setters pass the new value to setValue(). The entity description lists the same
 * names, so an attribute is added or renamed in three places together: description, getter and
 * setter.
 */
#pragma once

#include "App/Coredata/Engine/EntityDescription.h"
#include "App/Coredata/Engine/ManagedObject.h"

#include <optional>

// A forward declaration is enough, as only pointers to the user appear here.
class AIUser;

// A stored prompt (its behaviour comes with the prompt library).
class AIPrompt : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIPrompt"); }
    // Supplies the attribute list and the factory that makes an empty record of this class.
    static EntityDescription description();

    // The name is plain text in getter and setter alike, so the compiler cannot catch a spelling
    // that differs between them.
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
    // Kept as text, unlike the yes-or-no attributes around it, so it is read with text() and not
    // flag().
    QString inUse() const { return text(QStringLiteral("inUse")); }
    void setInUse(const QString &value) { setValue(QStringLiteral("inUse"), value); }
    bool hide() const { return flag(QStringLiteral("hide")); }
    void setHide(bool value) { setValue(QStringLiteral("hide"), value); }
    bool barPin() const { return flag(QStringLiteral("barPin")); }
    void setBarPin(bool value) { setValue(QStringLiteral("barPin"), value); }
    // A whole number, whereas sortNumber is a double and can take a value between two neighbours:
    // 1.5 fits between 1 and 2.
    qint64 barSortIndex() const { return integer(QStringLiteral("barSortIndex")); }
    void setBarSortIndex(qint64 value) { setValue(QStringLiteral("barSortIndex"), value); }
    double sortNumber() const { return number(QStringLiteral("sortNumber")); }
    void setSortNumber(double value) { setValue(QStringLiteral("sortNumber"), value); }

    // A relation, not an attribute: it goes through the related-object calls, under the name the
    // description gives it.
    AIUser *user() const;
    void setUser(const AIUser *value);
};
