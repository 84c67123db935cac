#pragma once

#include "Foundation/KSParameter.h"

#include <QVariant>

// The object of a "PopViewCloseName" notification posted by a popover: its parameter set, and whether
// one of its close rules fired (false when it is only opening). Other senders post the popover's id as
// a string instead.
struct PopViewClose
{
    static inline const QString name = QStringLiteral("PopViewCloseName");
    static inline const QString pushViewFrame = QStringLiteral("pushViewFrame");

    KSParameter parameters;
    bool closedByRule = false;

    QVariant toVariant() const { return QVariant::fromValue(*this); }

    // Whether the popover described by `own` closes on a "PopViewCloseName" carrying `object`: its own
    // set when a rule fired; another set of its group (`pop` with `pop`, `tip` with `tip`) or any set
    // when it is `all`; a string equal to its id. Anything else leaves it open.
    static bool closes(const KSParameter &own, const QVariant &object);
};

Q_DECLARE_METATYPE(PopViewClose)
