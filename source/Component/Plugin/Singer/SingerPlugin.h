#pragma once

#include <QObject>

// The singer service: the signed-in user's singer data. GUI thread only.
class SingerPlugin : public QObject
{
    Q_OBJECT

public:
    static SingerPlugin *instance();

    explicit SingerPlugin(QObject *parent = nullptr);

    // Forgets the signed-in user's singer data; called at sign-out while the user's
    // credentials still exist, so that an unsaved voice-mix library can still be uploaded.
    void clear();

Q_SIGNALS:
    // After clear() has forgotten the data.
    void didClear();
};
