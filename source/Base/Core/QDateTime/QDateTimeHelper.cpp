#include "Base/Core/QDateTime/QDateTimeHelper.h"

#include <QDate>
#include <QTime>

#include "Base/Core/QDateTime/UtcClock.h"

namespace {

QString twoDigits(int value)
{
    QString text = QString::number(value);
    if (text.size() == 1)
        text.prepend(QLatin1Char('0'));
    return text;
}

} // namespace

QDateTime QDateTimeHelper::utcDateTimeOfServerString(const QString &str)
{
    // Date and time are read on their own and joined in UTC: a round trip through local
    // time would shift or lose the times that fall into a daylight-saving gap.
    const QStringList parts = str.split(QLatin1Char('T'));
    if (parts.size() != 2)
        return {};
    const QDate date = QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(parts.at(1), QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QDateTime QDateTimeHelper::utcDateTimeOfServerTimeStamp(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
}

bool QDateTimeHelper::serverTimeIsSecsAhead(const QString &serverTime, qint64 secs)
{
    const QDateTime time = utcDateTimeOfServerString(serverTime);
    if (!time.isValid())
        return false;
    // Milliseconds: rounding the clock down to whole seconds would accept a time up to a
    // second short of the margin.
    return time.toMSecsSinceEpoch() >= UtcClock::nowMSecsSinceEpoch() + secs * 1000;
}

QString QDateTimeHelper::toHhMmSsFromSecs(int secs)
{
    const int hours = secs / 3600;
    const int minutes = (secs % 3600) / 60;
    const int seconds = (secs % 3600) % 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':')
        + twoDigits(seconds);
}

QString QDateTimeHelper::toMmSsMsFromMsecs(int msecs)
{
    const int minutes = msecs / 60000;
    return QStringLiteral("%1:%2.%3")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(msecs / 1000 - minutes * 60, 2, 10, QLatin1Char('0'))
        .arg(msecs % 1000, 3, 10, QLatin1Char('0'));
}

qint64 QDateTimeHelper::timeStampInMsecs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint32 QDateTimeHelper::timeStampInSeconds()
{
    return static_cast<qint32>(timeStampInMsecs() / 1000);
}

const QString &QDateTimeHelper::timestampFormatStr()
{
    static const QString s_format = QStringLiteral("yyyy_MM_dd_hh_mm_ss_zzz");
    return s_format;
}

QString QDateTimeHelper::constructCurrTimestampStr()
{
    return QDateTime::currentDateTime().toString(timestampFormatStr());
}

QDateTime QDateTimeHelper::parseTimestampStr(const QString &str)
{
    return QDateTime::fromString(str, timestampFormatStr());
}

qint64 parseExpireMSecs(const QString &text, const QString &format, qint64 marginMs, bool *ok)
{
    // The zone goes into the text itself: a detour through local time would shift or lose
    // the times that fall into a daylight-saving gap of this machine.
    const QDateTime time = QDateTime::fromString(
        text + QStringLiteral(" Z"), format + QStringLiteral(" t"));
    const bool valid = time.isValid() && time.timeSpec() == Qt::UTC;
    if (ok)
        *ok = valid;
    return valid ? time.toMSecsSinceEpoch() - marginMs : 0;
}
