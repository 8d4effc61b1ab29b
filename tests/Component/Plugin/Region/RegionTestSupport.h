#pragma once

#include <QString>

// Installs a client configuration whose region entry has this URL and version (no region
// entry at all when withRegion is false).
void installRegionConfig(const QString &url, float version, bool withRegion = true);
