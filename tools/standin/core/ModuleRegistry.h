#pragma once

#include "core/RouteModule.h"

#include <memory>
#include <vector>

namespace standin {

// The list of built-in route modules, filled during static initialisation by
// STANDIN_REGISTER_MODULE. Main thread only (static initialisation included).
class ModuleRegistry
{
public:
    using Factory = std::unique_ptr<RouteModule> (*)();

    // Returns true so that it can initialise a static.
    static bool add(const char *name, Factory factory);
    // One fresh instance of every registered module, ordered by name.
    static std::vector<std::unique_ptr<RouteModule>> createAll();
};

} // namespace standin

// In a module's .cpp, at global scope: STANDIN_REGISTER_MODULE(EchoModule)
#define STANDIN_REGISTER_MODULE(Type)                                                              \
    namespace {                                                                                    \
    [[maybe_unused]] const bool s_standinModule##Type = ::standin::ModuleRegistry::add(#Type,      \
        []() -> std::unique_ptr<::standin::RouteModule> { return std::make_unique<Type>(); });     \
    }
