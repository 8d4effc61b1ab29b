#pragma once

#include <QDateTime>
#include <QString>

// Server times, file-name time stamps and clock texts. Any thread.
class QDateTimeHelper
{
public:
    // "yyyy-MM-ddThh:mm:ss" read as a UTC date and time; invalid when the text does not match.
    static QDateTime utcDateTimeOfServerString(const QString &str);
    static QDateTime utcDateTimeOfServerTimeStamp(qint64 msecsSinceEpoch);
    // Whether a server time text lies at least secs after UtcClock's now (to the
    // millisecond); false for an empty or unreadable text.
    static bool serverTimeIsSecsAhead(const QString &serverTime, qint64 secs);

    // hh:mm:ss; hours are not limited to two digits.
    static QString toHhMmSsFromSecs(int secs);
    // mm:ss.zzz; minutes are not limited to 59.
    static QString toMmSsMsFromMsecs(int msecs);

    static qint64 timeStampInMsecs();
    static qint32 timeStampInSeconds();

    // "yyyy_MM_dd_hh_mm_ss_zzz": names log files and auto-save copies.
    static const QString &timestampFormatStr();
    // The current local date and time in that format.
    static QString constructCurrTimestampStr();
    // The local date and time of such a text; invalid when the text does not match.
    static QDateTime parseTimestampStr(const QString &str);
};

// An expiry text read with format as a UTC date and time (whatever the machine's time zone),
// in milliseconds since the epoch, less marginMs. A text that does not match the format
// exactly gives 0, the start of the epoch, and *ok false. Any thread.
qint64 parseExpireMSecs(
    const QString &text, const QString &format, qint64 marginMs, bool *ok = nullptr);
