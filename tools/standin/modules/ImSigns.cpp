#include "modules/ImSigns.h"

#include <QRandomGenerator>

namespace standin {

ImSigns &ImSigns::shared()
{
    static ImSigns signs;
    return signs;
}

ImSigns::Sign ImSigns::issue(const QString &uid)
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / int(sizeof(quint32)));
    Sign sign;
    sign.uid = uid;
    sign.sign = bytes.toHex();
    sign.expiration = QDateTime::currentDateTimeUtc().addSecs(m_lifetimeSecs);
    m_bySign.insert(sign.sign, sign);
    return sign;
}

ImSigns::Verdict ImSigns::check(quint32 appId, const QString &uid, const QByteArray &sign) const
{
    const auto found = m_bySign.constFind(sign);
    if (appId != kAppId || found == m_bySign.constEnd() || found->uid != uid)
        return Verdict::Unknown;
    if (found->revoked || found->expiration <= QDateTime::currentDateTimeUtc())
        return Verdict::Expired;
    return Verdict::Accepted;
}

void ImSigns::expire(const QString &uid)
{
    for (Sign &sign : m_bySign) {
        if (sign.uid == uid)
            sign.revoked = true;
    }
}

void ImSigns::clear()
{
    m_bySign.clear();
    m_lifetimeSecs = kDefaultLifetimeSecs;
}

} // namespace standin
