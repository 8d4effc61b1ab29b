#pragma once

#include <QString>

// The create manager's stored settings. So far the quick-open link: a project file that
// another instance or a file-open event asked to open, kept in the user-defaults file
// "create_ini" until the studio opens it. Any thread.
class CreateConfig
{
public:
    static inline const QString kSettingsFile = QStringLiteral("create_ini");
    static inline const QString kProjectGroup = QStringLiteral("create_project_group");
    static inline const QString kQuickOpenLinkKey = QStringLiteral("create_quick_open_link_key");

    // Empty when none is stored.
    static QString readQuickOpenLinkFromUserDefaults();
    static void writeQuickOpenLinkToUserDefaults(const QString &link);
    static void removeQuickOpenLinkToUserDefaults();

    static QString settingsFilePath();
};
