#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

namespace standin {

// A throw-away certificate authority made fresh for each run (EC P-256, SHA-256) and a
// server certificate it signs for "localhost", "127.0.0.1" and any extra names. The CA's
// key is dropped as soon as the server certificate is signed; nothing is written to disk
// here. Main thread only.
class TestCertificateAuthority
{
public:
    static constexpr int ValidityDays = 30;

    // extraNames: host names or IP addresses; false with *error on failure.
    bool generate(const QStringList &extraNames, QString *error);

    QSslCertificate caCertificate() const { return m_caCertificate; }
    QByteArray caCertificatePem() const { return m_caCertificatePem; }
    QSslCertificate serverCertificate() const { return m_serverCertificate; }
    QSslKey serverKey() const { return m_serverKey; }

    // Whether the text can be put into the certificate as a DNS name or an IP address.
    static bool isValidName(const QString &name);

private:
    QSslCertificate m_caCertificate;
    QByteArray m_caCertificatePem;
    QSslCertificate m_serverCertificate;
    QSslKey m_serverKey;
};

} // namespace standin
