#pragma once

#include <QObject>

// The application's audio engine front. So far only what the project model asks of it.
// GUI thread only.
class RIRAudioEngine : public QObject
{
    Q_OBJECT

public:
    static RIRAudioEngine *instance();
    explicit RIRAudioEngine(QObject *parent = nullptr);

    // An input device is selected and offers at least one input channel. No device is set
    // up through this front yet, so there is none.
    bool isInputDeviceAvailable() const;
};
