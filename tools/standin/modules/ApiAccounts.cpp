#include "modules/ApiAccounts.h"

#include <QRandomGenerator>

#include <array>

namespace standin {

ApiAccounts &ApiAccounts::shared()
{
    static ApiAccounts accounts;
    return accounts;
}

ApiAccounts::Account ApiAccounts::signIn(qint64 uid, const QDateTime &expiration)
{
    Account account;
    account.uid = uid;
    account.token = newToken();
    account.expiration = expiration.toUTC();
    m_byToken.insert(account.token, account);
    return account;
}

std::optional<ApiAccounts::Account> ApiAccounts::findSignedIn(
    const QByteArray &token, const QDateTime &now) const
{
    const auto it = m_byToken.constFind(token);
    if (it == m_byToken.constEnd() || it->expiration <= now)
        return std::nullopt;
    return *it;
}

std::optional<ApiAccounts::Account> ApiAccounts::refresh(
    const QByteArray &token, const QDateTime &expiration)
{
    const auto it = m_byToken.constFind(token);
    if (it == m_byToken.constEnd())
        return std::nullopt;
    const qint64 uid = it->uid;
    m_byToken.erase(it);
    return signIn(uid, expiration);
}

void ApiAccounts::clear()
{
    m_byToken.clear();
}

QString ApiAccounts::serverTimeText(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
}

QByteArray ApiAccounts::newToken()
{
    std::array<quint32, 4> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.data()),
        static_cast<qsizetype>(words.size() * sizeof(quint32)))
        .toHex();
}

} // namespace standin
