#pragma once

#include <QObject>

// The after-login pipeline: what the studio needs once somebody is signed in. So far only the
// audio back end (the engine fronts and the sound device), which it starts without waiting for
// the device, then hands on to the studio. GUI thread only.
class AfterLoginManager : public QObject
{
    Q_OBJECT

public:
    static AfterLoginManager *instance();

    explicit AfterLoginManager(QObject *parent = nullptr);

    // Starts the pipeline; the router opens the studio when it has finished.
    void prepare();
    bool hasFinished() const;

private:
    // Brings the audio singletons up in their order and starts the sound device set-up.
    void retainAudioModel();

    bool m_finished = false;
};
