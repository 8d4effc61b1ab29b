#pragma once

#include "core/RouteTable.h"
#include "core/StandinOptions.h"

namespace standin {

// A group of built-in routes for one outside service. Each module lives in its own file
// under modules/ and registers itself with STANDIN_REGISTER_MODULE (core/ModuleRegistry.h);
// the server makes one instance of every module at start and keeps it for the whole run,
// so a module may keep state (stored objects, counters) in its members.
// Main thread only.
class RouteModule
{
public:
    virtual ~RouteModule() = default;
    // Called once before registerRoutes with the run's options (certificate names, ...).
    virtual void configure(const StandinOptions &options) { Q_UNUSED(options); }
    // Adds the module's routes, normally with RouteTable::addBuiltIn.
    virtual void registerRoutes(RouteTable &routes) = 0;
    // Called once when both listeners are up, with the ports they took (httpsPort 0 without
    // TLS): addresses that must name the other listener than a request came in on need them.
    virtual void listening(quint16 httpPort, quint16 httpsPort)
    {
        Q_UNUSED(httpPort);
        Q_UNUSED(httpsPort);
    }
};

} // namespace standin
