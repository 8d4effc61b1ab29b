#pragma once

#include <QObject>

class TestConfigs;

// The developer test manager: hooks through which developer builds adjust production
// behaviour. GUI thread only.
class TestManager : public QObject
{
    Q_OBJECT

public:
    explicit TestManager(QObject *parent = nullptr);

    // Null while the singleton registry tears down.
    static TestManager *instance();

    // The duration an animation of `seconds` should run; unchanged in this build.
    double getAnimationTime(double seconds) const;

    // The developer switches; owned by the manager. Any thread.
    TestConfigs *configs();

private:
    TestConfigs *m_configs;
};
