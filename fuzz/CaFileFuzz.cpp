// The extra CA file named by QOV_STANDIN_CA, as the program reads it before its first
// request.
#include <QFile>
#include <QSet>
#include <QSslCertificate>

#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/ServerEndpoints.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const QString path = qovfuzz::writeTempFile(QStringLiteral("extra_ca.pem"), bytes);
    qputenv("QOV_STANDIN_CA", QFile::encodeName(path));
    NetworkPolicy::setLoopbackCaCertificates({});
    ServerEndpoints::installExtraCa();
    const QList<QSslCertificate> cas = NetworkPolicy::loopbackCaCertificates();
    // Each CA once, and none that the file does not hold.
    QOV_FUZZ_CHECK(QSet<QSslCertificate>(cas.cbegin(), cas.cend()).size() == cas.size());
    QOV_FUZZ_CHECK(cas.size() <= bytes.count("-----BEGIN"));
    for (const QSslCertificate &ca : cas)
        QOV_FUZZ_CHECK(!ca.isNull());
    NetworkPolicy::setLoopbackCaCertificates({});
    return 0;
}
