#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>

#include <optional>

namespace standin {

// The signed-in accounts of the stand-in's product API: uid, login token and its expiry.
// One store for the whole run, shared by every module that needs to know who calls
// (the token arrives in the "token" header). Main thread only.
class ApiAccounts
{
public:
    struct Account
    {
        qint64 uid = 0;
        QByteArray token; // 32 hex digits, fresh and random
        QDateTime expiration; // UTC
    };

    static ApiAccounts &shared();

    // Signs uid in with a new token expiring at expiration; an earlier token of the uid
    // stays known until it is refreshed.
    Account signIn(qint64 uid, const QDateTime &expiration);
    // The account of a known token that has not expired at now: who may use the API.
    std::optional<Account> findSignedIn(const QByteArray &token, const QDateTime &now) const;
    // Replaces a known token by a new one expiring at expiration; nothing for an unknown one.
    std::optional<Account> refresh(const QByteArray &token, const QDateTime &expiration);
    void clear();

    // Server time text of the product's API: "yyyy-MM-ddThh:mm:ss", UTC.
    static QString serverTimeText(const QDateTime &time);

private:
    static QByteArray newToken();

    QHash<QByteArray, Account> m_byToken;
};

} // namespace standin
