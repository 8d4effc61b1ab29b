#pragma once

#include <QNetworkInformation>
#include <QObject>

class ReachabilitySource;

// Whether the machine is online: the state property follows the platform's network
// information, checkState() asks it on demand. A singleton. GUI thread only.
class NetworkReachability : public QObject
{
    Q_OBJECT
    Q_PROPERTY(NetworkReachability::State state READ state WRITE setState NOTIFY stateChanged)

public:
    enum State {
        Reachable = 0,
        NotReachable = 1,
    };
    Q_ENUM(State)

    static NetworkReachability *instance();

    explicit NetworkReachability(QObject *parent = nullptr);

    State state() const;
    // Stores the state and emits stateChanged, even when it is unchanged.
    void setState(NetworkReachability::State state);
    // Answers through checkReachabilityDidFinish before it returns; the state property
    // stays as it is. Without a back end the answer is NotReachable.
    void checkState();

Q_SIGNALS:
    void checkReachabilityDidFinish(NetworkReachability::State state);
    void stateChanged();

public Q_SLOTS:
    void onQtReachabilityChanged(QNetworkInformation::Reachability newReachability);

private:
    State m_state = Reachable;
    ReachabilitySource *m_source = nullptr;
};
