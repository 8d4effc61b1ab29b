#pragma once

#include <QObject>

// Switches the engine's plug-in mode and renders blocks for the DAW bridge. In plug-in mode
// the sound card stays silent and only the blocks the bridge asks for are rendered. The mode
// lives in the engine; this class holds no state.
class QOVBridgeWrapper : public QObject
{
    Q_OBJECT

public:
    static QOVBridgeWrapper *instance();
    explicit QOVBridgeWrapper(QObject *parent = nullptr);

    // Any thread.
    bool isPluginMode() const;
    // Announced on every call, also when the mode stays.
    void setPluginMode(bool on);
    // The bridge's render thread. Renders sampleCount samples from the host's startSample at
    // its sampleRate into the caller's arrays (each at least sampleCount long); outside
    // plug-in mode, or without an audio context, the arrays are left as they are.
    void pluginAudioCallBack(long long startSample, long long sampleCount, long long sampleRate,
        float *left, float *right);

Q_SIGNALS:
    void pluginModeChanged();
};
