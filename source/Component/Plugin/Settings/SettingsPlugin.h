#pragma once

#include <QHash>
#include <QObject>

class SettingsBaseDataGroup;
class SettingsGeneralDataGroup;
class SettingsAudioDataGroup;
class RIRAudioEngine;
class RIRAudioGraphModel;

// Owns the settings groups; every part of the program reads and writes preferences through
// general() and audio(). The groups exist from construction on and hold their construction
// values until load(). GUI thread only.
class SettingsPlugin : public QObject
{
    Q_OBJECT

public:
    static SettingsPlugin *instance();

    explicit SettingsPlugin(QObject *parent = nullptr);

    SettingsGeneralDataGroup *general() const;
    SettingsAudioDataGroup *audio() const;

    // Once, at start-up.
    void load();
    // Every setter already writes its value; nothing needs this.
    void save();

    // Hands the stored audio preferences to the audio engine front (device type, input and
    // output device, output channels by name, buffer size, record delay) and the project
    // sample rate to the graph model, in that order; before the device is set up.
    void applyUserAudioPreference();
    // The same, to the given front and model (tests).
    void applyUserAudioPreference(RIRAudioEngine *engine, RIRAudioGraphModel *model);

    // Logs every setting of every group at debug level.
    void internalTest();

private:
    enum GroupNumber {
        GeneralGroup = 1,
        AudioGroup = 2,
    };

    QHash<int, SettingsBaseDataGroup *> m_groups;
};
