#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The process a program started detached and may have to end on a later run: its PID and
// the absolute path of its executable. Kept in a file of two lines ("<pid>\n<path>\n"),
// owner-only, so that nothing but the same program of the same user may name a process to
// end. Any thread.
class ProcessRecord
{
public:
    static constexpr qint64 kMaxFileBytes = 4096;
    // Linux never hands out more (PID_MAX_LIMIT).
    static constexpr qint64 kMaxPid = 4194304;

    ProcessRecord() = default;
    ProcessRecord(qint64 pid, const QString &executable);

    qint64 pid() const { return m_pid; }
    QString executable() const { return m_executable; }
    // A PID above 1 (never a group, never init) and a clean absolute path.
    bool isValid() const;

    QByteArray toBytes() const;
    // Nothing for anything but exactly the two lines toBytes writes; why gets the reason.
    static std::optional<ProcessRecord> fromBytes(const QByteArray &bytes, QString *why = nullptr);

    // Writes the record whole (owner-only, replacing atomically) or not at all.
    static bool write(const QString &path, const ProcessRecord &record);
    // Refuses a link, anything but a regular file, a file of another user, one the group or
    // others may read or write, and one larger than kMaxFileBytes.
    static std::optional<ProcessRecord> read(const QString &path, QString *why = nullptr);

private:
    qint64 m_pid = 0;
    QString m_executable;
};
