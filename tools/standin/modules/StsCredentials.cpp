#include "modules/StsCredentials.h"

#include "core/Secrets.h"

namespace standin {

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
