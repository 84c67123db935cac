#pragma once

#include "Models/Guides/NUGuideTabType.h"

#include <QList>
#include <QString>
#include <QUuid>

// One page of the new-user guide: its heading and the line under it (already translated; an empty subtitle
// means none) and the base name of its animated GIF (empty: the page shows its own view).
struct NewUserGuideItem
{
    QUuid id;
    NUGuideTabType tag = NUGuideTabType::welcome;
    QString title;
    QString subTitle;
    QString images;

    // The four pages in order, each with a new id. The quick-ask subtitle names `askChord`, the hot key in
    // force, where its text holds "%1" (the English text does).
    static QList<NewUserGuideItem> guidePages(const QString &askChord);
};
