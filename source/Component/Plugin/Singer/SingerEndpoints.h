#pragma once

#include <QString>

// The product server's singer routes, relative to the API base, and the time-out every one of
// them is sent with.
namespace SingerEndpoints {

// GET: {"labels", "official": {"singers"}}
inline const QString kOfficialSingerListPath = QStringLiteral("api/vx/singer/list/v2");
// GET: {"own_singer_list", "team_singer_list"}
inline const QString kCustomSingerListPath = QStringLiteral("api/vx/train/singer/list");
// GET: {"router_list", "seed_list"}
inline const QString kSeedListPath = QStringLiteral("api/vx/voice/seed/v3");
// GET: {"file_url"}, empty without a library on the server; POST {"file_url"}: only the code
// counts.
inline const QString kLibraryFilePath = QStringLiteral("api/vx/singer/file");
// GET with "mode" and, for the management page, "singer_id": {"link"}
inline const QString kTrainWebPagePath = QStringLiteral("api/vx/train/web/page");

inline constexpr int kTimeoutMs = 30000;

} // namespace SingerEndpoints
