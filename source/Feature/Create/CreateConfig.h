#pragma once

#include <QString>

// The create manager's stored settings in the user-defaults file "create_ini": the quick-open
// link (a project file that another instance or a file-open event asked to open, kept until
// the studio opens it) and the pitch pen's last mode. Any thread.
class CreateConfig
{
public:
    static inline const QString kSettingsFile = QStringLiteral("create_ini");
    static inline const QString kProjectGroup = QStringLiteral("create_project_group");
    static inline const QString kQuickOpenLinkKey = QStringLiteral("create_quick_open_link_key");
    static inline const QString kPianoToolGroup = QStringLiteral("create_piano_tool_group");
    static inline const QString kDefaultPitchToolKey =
        QStringLiteral("create_default_pitch_tool_key");
    static inline const QString kPitchToolPen = QStringLiteral("PEN");
    static inline const QString kPitchToolAnchor = QStringLiteral("ANCHOR");

    // Empty when none is stored.
    static QString readQuickOpenLinkFromUserDefaults();
    static void writeQuickOpenLinkToUserDefaults(const QString &link);
    static void removeQuickOpenLinkToUserDefaults();

    // "PEN" or "ANCHOR" as stored; "PEN" when nothing is.
    static QString defaultPitchTool();
    // Empty text is ignored.
    static void setDefaultPitchTool(const QString &tool);

    static QString settingsFilePath();
};
