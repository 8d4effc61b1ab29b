#pragma once

#include <QString>

#include <functional>
#include <utility>

#include "Feature/Create/AudioModel/AiPluginResourceExportManager.h"

// What the two AI attempts share to let tests replace the halves of their job. GUI thread.
namespace AttemptJobHooks {

// Calls back once with the exported file's path, empty on failure.
using ResourceExporter = std::function<void(
    const AiPluginResourceExportSource &source, std::function<void(QString)> callback)>;

// The replacement stored for one attempt kind (Owner) and one half (F); empty: the real one.
template <typename Owner, typename F>
F &replacement()
{
    static F f;
    return f;
}

// The replacing exporter when one is set, else the export manager's tryExport.
inline void exportResource(const ResourceExporter &replacing,
    void (AiPluginResourceExportManager::*tryExport)(
        const AiPluginResourceExportSource &, std::function<void(QString)>),
    const AiPluginResourceExportSource &source, std::function<void(QString)> callback)
{
    if (replacing) {
        replacing(source, std::move(callback));
        return;
    }
    AiPluginResourceExportManager *manager = AiPluginResourceExportManager::instance();
    if (!manager) {
        callback(QString());
        return;
    }
    (manager->*tryExport)(source, std::move(callback));
}

} // namespace AttemptJobHooks
