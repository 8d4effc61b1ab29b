#pragma once

#include <QDebug>
#include <QHash>
#include <QHostAddress>
#include <QString>

#include <variant>

// One lookup of one host at one source. Any thread.

struct DoHRequestSource
{
    QString name;
    QString endpoint; // one of the center's DNS-over-HTTPS endpoints

    bool operator==(const DoHRequestSource &other) const
    {
        return endpoint == other.endpoint && name == other.name;
    }
};

struct PlainRequestSource
{
    QString name;
    QHostAddress server; // one of the center's plain DNS servers

    bool operator==(const PlainRequestSource &other) const
    {
        return name == other.name && server == other.server;
    }
};

struct SystemRequestSource
{
    QString name;
};

using DnsRequestSource = std::variant<DoHRequestSource, PlainRequestSource, SystemRequestSource>;

inline size_t qHash(const DoHRequestSource &source, size_t seed = 0)
{
    return qHashMulti(seed, source.name, source.endpoint);
}

inline size_t qHash(const PlainRequestSource &source, size_t seed = 0)
{
    return qHashMulti(seed, source.name, qHash(source.server));
}

// "DoHRequestSource{name@endpoint}"
inline QDebug operator<<(QDebug debug, const DoHRequestSource &source)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "DoHRequestSource{" << source.name << "@" << source.endpoint
                              << "}";
    return debug;
}
