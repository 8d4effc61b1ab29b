#include "modules/StsCredentials.h"

#include "core/Secrets.h"

namespace standin {

namespace {

// The folders whose object names begin with the storing account's uid and "_".
const char *const AccountFolders[]
    = {"app/user/avatar/", "app/user/singer/file/", "app/user/feedback/"};

// The uid text an object name in an account folder starts with; empty when it has none.
QStringView accountOfKey(const QString &key)
{
    for (const char *folder : AccountFolders) {
        const QLatin1String prefix(folder);
        if (!key.startsWith(prefix))
            continue;
        const QStringView name = QStringView(key).mid(prefix.size());
        qsizetype digits = 0;
        while (digits < name.size() && name[digits] >= u'0' && name[digits] <= u'9')
            ++digits;
        if (digits > 0 && digits < name.size() && name[digits] == u'_')
            return name.left(digits);
        return {};
    }
    return {};
}

} // namespace

bool StsCredentials::Credential::covers(const QString &key) const
{
    const QStringView account = accountOfKey(key);
    // Compared as text: "05_" is no prefix of account 5, and no uid overflows.
    return account.isEmpty() || account == QString::number(uid);
}

StsCredentials &StsCredentials::shared()
{
    static StsCredentials store;
    return store;
}

StsCredentials::Credential StsCredentials::issue(qint64 uid, const QDateTime &expiration)
{
    Credential credential;
    credential.accessKey = "STS." + randomHex(8);
    credential.secret = randomHex(20);
    credential.securityToken = randomHex(32);
    credential.uid = uid;
    credential.expiration = expiration;
    m_byAccessKey.insert(credential.accessKey, credential);
    return credential;
}

std::optional<StsCredentials::Credential> StsCredentials::find(const QByteArray &accessKey) const
{
    const auto it = m_byAccessKey.constFind(accessKey);
    if (it == m_byAccessKey.constEnd())
        return std::nullopt;
    return *it;
}

bool StsCredentials::revoke(const QByteArray &accessKey)
{
    const auto it = m_byAccessKey.find(accessKey);
    if (it == m_byAccessKey.end())
        return false;
    it->revoked = true;
    return true;
}

int StsCredentials::revokeAll()
{
    int count = 0;
    for (Credential &credential : m_byAccessKey) {
        if (!credential.revoked)
            ++count;
        credential.revoked = true;
    }
    return count;
}

} // namespace standin
