#pragma once

#include "App/TabIndex.h"

#include <QString>

// One tab entry of the main window's left navigation column.
struct KSAppSidebarTabItem
{
    TabIndex id = TabIndex::chat;
    QString title; // translated
    QString icon;  // a named image
};
