#pragma once

#include <QObject>

// The after-login pipeline: what the studio needs once somebody is signed in. It has no
// task yet; prepare hands straight on to the studio. GUI thread only.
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
    bool m_finished = false;
};
