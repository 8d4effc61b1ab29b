#pragma once

#include <QString>

class StandinServer;

namespace qovtest {

// Signs uid in on the stand-in and writes its reply ({uid, token, expiration}) to path, as the
// program's one-shot sign-in file: mode 0600 whatever the umask, an earlier file replaced.
// Empty on success, else what failed. GUI thread only.
QString writeSignInFile(const StandinServer &standin, qint64 uid, const QString &path);

} // namespace qovtest
