#pragma once

#include <QObject>
#include <QString>

// The create manager's stored settings in the user-defaults file "create_ini": the quick-open
// link (a project file that another instance or a file-open event asked to open, kept until
// the studio opens it) and the default pitch tool of the pattern-edit toolbar. The file is
// read on every call; nothing is cached.
class CreateConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString defaultPitchTool READ defaultPitchTool WRITE setDefaultPitchTool NOTIFY
            defaultPitchToolChanged)

public:
    static inline const QString kSettingsFile = QStringLiteral("create_ini");
    static inline const QString kProjectGroup = QStringLiteral("create_project_group");
    static inline const QString kQuickOpenLinkKey = QStringLiteral("create_quick_open_link_key");
    static inline const QString kPianoToolGroup = QStringLiteral("create_piano_tool_group");
    static inline const QString kDefaultPitchToolKey
        = QStringLiteral("create_default_pitch_tool_key");
    static inline const QString kPitchToolPen = QStringLiteral("PEN");
    static inline const QString kPitchToolAnchor = QStringLiteral("ANCHOR");

    explicit CreateConfig(QObject *parent = nullptr);
    ~CreateConfig() override;

    // The link is handed over by a second launch just before it exits and read before the
    // studio exists, so it needs no manager: stateless, any thread. Empty when none is stored.
    static QString readQuickOpenLinkFromUserDefaults();
    static void writeQuickOpenLinkToUserDefaults(const QString &link);
    static void removeQuickOpenLinkToUserDefaults();

    // The stored tool, "PEN" when none or an empty one is stored. GUI thread only.
    QString defaultPitchTool() const;
    // Stores the tool and emits defaultPitchToolChanged, also when it did not change; an
    // empty tool is ignored. GUI thread only.
    void setDefaultPitchTool(const QString &tool);

    static QString settingsFilePath();

Q_SIGNALS:
    void defaultPitchToolChanged();

private:
    // Mutable: every read refreshes it from the file.
    mutable QString m_defaultPitchTool;
};
