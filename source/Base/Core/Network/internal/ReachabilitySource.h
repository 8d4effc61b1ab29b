#pragma once

#include <QNetworkInformation>
#include <QObject>

#include <functional>

// Where NetworkReachability learns whether the machine is online. The platform's network
// information needs a back end that containers and CI machines often lack, so the source
// can be replaced (tests install a forced one). GUI thread only.
class ReachabilitySource : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<ReachabilitySource *(QObject *parent)>;

    explicit ReachabilitySource(QObject *parent = nullptr);

    // Whether a back end answers; without one the reachability never changes.
    virtual bool isAvailable() const = 0;
    virtual QNetworkInformation::Reachability reachability() const = 0;

    // A new source owned by parent: the installed factory's, else the platform's.
    static ReachabilitySource *create(QObject *parent);
    // Sources created from now on come from factory; an empty one restores the platform's.
    static void setFactory(Factory factory);

Q_SIGNALS:
    void reachabilityChanged(QNetworkInformation::Reachability reachability);
};

// The platform's network information, loaded with a back end that reports reachability.
class QtReachabilitySource : public ReachabilitySource
{
    Q_OBJECT

public:
    explicit QtReachabilitySource(QObject *parent = nullptr);

    bool isAvailable() const override;
    QNetworkInformation::Reachability reachability() const override;

private:
    QNetworkInformation *m_information = nullptr;
};

// A source whose answers are set by hand.
class ForcedReachabilitySource : public ReachabilitySource
{
    Q_OBJECT

public:
    explicit ForcedReachabilitySource(bool available = true,
        QNetworkInformation::Reachability reachability = QNetworkInformation::Reachability::Online,
        QObject *parent = nullptr);

    bool isAvailable() const override;
    QNetworkInformation::Reachability reachability() const override;

    // Stores the value and announces it, as a back end does, even when it is unchanged.
    void setReachability(QNetworkInformation::Reachability reachability);

private:
    bool m_available;
    QNetworkInformation::Reachability m_reachability;
};
