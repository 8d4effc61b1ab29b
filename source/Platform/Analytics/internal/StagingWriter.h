#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace sensors_analytics::internal {

// Replaces the staging file off the caller's thread: a whole-file replacement waits for the
// disk, and events are tracked on the GUI thread. Only the newest contents matter, so a
// replacement still waiting for its turn gives way to a newer one. A failed replacement is
// logged where it happens. Any thread.
class StagingWriter
{
public:
    StagingWriter();
    ~StagingWriter(); // waits for the replacement in progress

    StagingWriter(const StagingWriter &) = delete;
    StagingWriter &operator=(const StagingWriter &) = delete;

    // The file at path is to hold text (owner-only). onlyIfExists: leave a missing file be.
    void replace(const QString &path, const QByteArray &text, bool onlyIfExists = false);
    // Blocks until every replacement handed over so far is done; what the last one failed
    // with, empty when it succeeded (or when there was none).
    QString wait();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace sensors_analytics::internal
