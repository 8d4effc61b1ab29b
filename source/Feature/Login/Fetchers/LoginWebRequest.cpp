/*
 * Starts a browser sign-in and decides which returning link belongs to it. start() makes the state
 * and verifier, settles the redirect address and opens the page; isOurs() then judges links both
 * for the listener and for redeem(). A loopback hit is only passed on through resultReceived,
 * while redeem() takes the code and ends the request. The pending flag, the secrets and the
 * redirect address are all reset in close().
 */
#include "Feature/Login/Fetchers/LoginWebRequest.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <openssl/crypto.h>

#include <array>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/QUrl/QUrlHelper.h"
#include "Platform/LaunchServices/UrlOpener.h"

namespace {

const QString kScheme = QStringLiteral("qovstudio");

// The loop overwrites every byte, so the buffer may start uninitialized. Without padding, 16 bytes
// become 22 characters and 32 bytes become 43.
QByteArray randomBase64Url(int bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    for (char &c : data)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Hashes the verifier's encoded text, not its raw bytes, because PKCE compares against the text
// that is later sent as the code verifier.
QByteArray s256(const QByteArray &verifier)
{
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// CRYPTO_memcmp takes the same time wherever the bytes differ. It reads a.size() bytes from both
// sides, so the sizes must be equal first. An empty value matches nothing, not even another empty
// one.
bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    return !a.isEmpty() && a.size() == b.size()
        && CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

// Makes a value fit for a query: "://" in a redirect address becomes "%3A%2F%2F".
QString encoded(const QByteArray &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(value)));
}

} // namespace

LoginWebRequest::LoginWebRequest(QObject *parent)
    : QObject(parent)
{
    m_lifetime.setSingleShot(true);
    m_lifetime.setInterval(kDefaultLifetimeMs);
    connect(&m_lifetime, &QTimer::timeout, this, [this] {
        QOV_LOG_INFO << "the browser sign-in expired";
        close();
    });
    connect(&m_listener, &LoginCallbackListener::callbackReceived, this, [this](const QUrl &url) {
        // Queued: whoever takes the result may end this request, and the listener is
        // still inside its read handler.
        const QString text = url.toString(QUrl::FullyEncoded);
        QMetaObject::invokeMethod(
            this, [this, text] { Q_EMIT resultReceived(text); }, Qt::QueuedConnection);
    });
}

LoginWebRequest::~LoginWebRequest() = default;

bool LoginWebRequest::start(Purpose purpose, const QString &address)
{
    // An earlier request ends, with its ended() signal, before the new secrets exist. The early
    // return below therefore leaves nothing pending.
    close();
    const QUrl page(address.trimmed(), QUrl::StrictMode);
    if (address.trimmed().isEmpty() || !page.isValid() || !NetworkPolicy::allowsUrl(page)) {
        QOV_LOG_WARN << "the browser sign-in has no usable page address";
        return false;
    }
    m_purpose = purpose;
    m_state = randomBase64Url(16);
    m_verifier = randomBase64Url(32);
    if (m_listener.listen([this](const QUrl &url) { return isOurs(url); })) {
        m_redirectUri = m_listener.redirectUri();
    } else {
        m_redirectUri = kScheme + QStringLiteral("://") + schemeHost(purpose);
    }

    QString text = page.toString(QUrl::FullyEncoded);
    // A page that already has the query "a=1" continues with "&state=", one without a query with
    // "?state=".
    text += page.hasQuery() ? QLatin1Char('&') : QLatin1Char('?');
    text += QStringLiteral("state=") + encoded(m_state) + QStringLiteral("&code_challenge=")
        + encoded(s256(m_verifier)) + QStringLiteral("&code_challenge_method=S256&redirect_uri=")
        + encoded(m_redirectUri.toLatin1());
    const QUrl opened(QUrlHelper::appendUserSourceQuery(text), QUrl::StrictMode);
    // Set before the browser opens, since isOurs() refuses every link while nothing is pending. If
    // the opening fails, close() resets this and emits ended().
    m_pending = true;
    m_lifetime.start();
    if (!UrlOpener::open(opened)) {
        QOV_LOG_WARN << "the browser sign-in page could not be opened";
        close();
        return false;
    }
    QOV_LOG_INFO << "browser sign-in started, purpose" << purpose;
    return true;
}

void LoginWebRequest::close()
{
    // Remembered because ended() is due only for a request that was pending, so a repeated close()
    // stays silent. The signal comes last, when isPending() is already false and the secrets are
    // gone.
    const bool was = m_pending;
    m_pending = false;
    m_lifetime.stop();
    m_listener.close();
    m_state.clear();
    m_verifier.clear();
    m_redirectUri.clear();
    if (was)
        Q_EMIT ended();
}

bool LoginWebRequest::isPending() const
{
    return m_pending;
}

LoginWebRequest::Purpose LoginWebRequest::purpose() const
{
    return m_purpose;
}

void LoginWebRequest::setLifetimeMs(int ms)
{
    m_lifetime.setInterval(ms > 0 ? ms : kDefaultLifetimeMs);
}

QString LoginWebRequest::schemeHost(Purpose purpose)
{
    return purpose == GoogleSignIn ? QStringLiteral("google_login") : QStringLiteral("email_login");
}

bool LoginWebRequest::isOurs(const QUrl &url) const
{
    if (!m_pending || !url.isValid())
        return false;
    const QUrlQuery query(url);
    // A link that hands over a token is the old, unchecked form.
    if (query.hasQueryItem(QStringLiteral("token")))
        return false;
    // Without query and fragment the link must equal the redirect address in full, port and path
    // included.
    const bool loopback = url.scheme() == QLatin1String("http")
        && url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment) == m_redirectUri;
    // The scheme form is accepted whether or not the loopback listener runs; the host must fit the
    // purpose of this request.
    const bool scheme = url.scheme() == kScheme && url.host() == schemeHost(m_purpose)
        && (url.path().isEmpty() || url.path() == QLatin1String("/"));
    if (!loopback && !scheme)
        return false;
    const QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    // Counting refuses a link with two "state" items even if the last one matches: states is then
    // 2.
    int states = 0;
    QByteArray state;
    for (const auto &item : items) {
        if (item.first == QLatin1String("state")) {
            ++states;
            state = item.second.toUtf8();
        }
    }
    return states == 1 && sameSecret(state, m_state);
}

LoginWebRequest::Verdict LoginWebRequest::redeem(const QString &url, Grant *grant)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!isOurs(parsed))
        return Verdict::Dropped;
    const QString code
        = QUrlQuery(parsed).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    // Copied before close(), which clears the verifier and the redirect address.
    Grant result {code, QString::fromLatin1(m_verifier), m_redirectUri};
    close();
    // The request is already closed here: a link with the right state but no code uses it up, and
    // grant stays untouched.
    if (code.isEmpty())
        return Verdict::Failed;
    if (grant)
        *grant = result;
    return Verdict::Granted;
}
