#include "Component/DnsResolveCenter/SystemHostResolver.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex s_backendMutex;
SystemHostResolver::Backend s_backend;

} // namespace

int SystemHostResolver::lookupHost(const QString &name, QObject *context, Completion done)
{
    Backend backend;
    {
        QMutexLocker locker(&s_backendMutex);
        backend = s_backend;
    }
    if (backend)
        return backend(name, context, std::move(done));
    return QHostInfo::lookupHost(name, context, std::move(done));
}

void SystemHostResolver::setBackend(Backend backend)
{
    QMutexLocker locker(&s_backendMutex);
    s_backend = std::move(backend);
}
