#include "core/ModuleRegistry.h"

#include <QByteArray>

#include <algorithm>
#include <utility>

namespace standin {

namespace {

using Entry = std::pair<QByteArray, ModuleRegistry::Factory>;

// Function-local so that registrations from other files' static initialisers find it built.
std::vector<Entry> &entries()
{
    static std::vector<Entry> s_entries;
    return s_entries;
}

} // namespace

bool ModuleRegistry::add(const char *name, Factory factory)
{
    entries().emplace_back(QByteArray(name), factory);
    return true;
}

std::vector<std::unique_ptr<RouteModule>> ModuleRegistry::createAll()
{
    std::vector<Entry> sorted = entries();
    std::sort(sorted.begin(), sorted.end(),
        [](const Entry &a, const Entry &b) { return a.first < b.first; });
    std::vector<std::unique_ptr<RouteModule>> modules;
    for (const Entry &entry : sorted)
        modules.push_back(entry.second());
    return modules;
}

} // namespace standin
