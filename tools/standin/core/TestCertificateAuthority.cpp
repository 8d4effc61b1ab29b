/*
 * Builds a self-signed EC authority and a server certificate signed by it with OpenSSL, then hands
 * both to Qt by way of PEM text. generate() checks and collects the names, makes two keys, and
 * calls makeCertificate() twice, the authority first because the second call needs its certificate
 * and key. The helpers report failure through *error and a false or empty result, and generate()
 * stops at the first one. The getters return what the last steps of generate() stored, so they are
 * null until it has got that far.
 */
#include "core/TestCertificateAuthority.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace standin {

namespace {

// The free function is a template argument rather than a stored pointer, so the deleter has no
// state and each unique_ptr below frees with the function that matches its type.
template <typename T, void (*Free)(T *)>
struct OpenSslDeleter
{
    void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, OpenSslDeleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, OpenSslDeleter<BIO, BIO_free_all>>;
using BigNumPtr = std::unique_ptr<BIGNUM, OpenSslDeleter<BIGNUM, BN_free>>;

// Frees the list together with every name in it, so a name that has been pushed needs no release
// of its own.
void freeGeneralNames(GENERAL_NAMES *names)
{
    GENERAL_NAMES_free(names);
}
using NamesPtr = std::unique_ptr<GENERAL_NAMES, OpenSslDeleter<GENERAL_NAMES, freeGeneralNames>>;

// The text of the oldest queued OpenSSL error, which names the cause best; empties the queue.
QString sslError(const char *what)
{
    // ERR_get_error takes the oldest entry off the queue; the rest are dropped below so that they
    // cannot show up in the report of a later failure.
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    if (code != 0)
        ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return QStringLiteral("%1 failed: %2")
        .arg(QLatin1String(what),
            code != 0 ? QString::fromLatin1(text) : QStringLiteral("unknown error"));
}

// Builds one extension from OpenSSL's configuration syntax, such as "critical,CA:FALSE", and
// appends it. ctx supplies the issuer and subject certificates that the key identifier extensions
// read.
bool addExtension(X509 *cert, X509V3_CTX *ctx, int nid, const char *value, QString *error)
{
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    if (!extension) {
        *error = sslError(OBJ_nid2sn(nid));
        return false;
    }
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    // X509_add_ext stores a copy, so the extension is freed whether or not adding it worked.
    X509_EXTENSION_free(extension);
    if (!added)
        *error = sslError("X509_add_ext");
    return added;
}

// Encodes the names as one subjectAltName extension, with IP addresses and host names as different
// entry types, because TLS clients match an address only against address entries. Ownership moves
// step by step: value to entry, entry to list, and the list is freed on return.
bool addSubjectAltNames(X509 *cert, const QStringList &names, QString *error)
{
    NamesPtr generalNames(sk_GENERAL_NAME_new_null());
    if (!generalNames) {
        *error = sslError("sk_GENERAL_NAME_new_null");
        return false;
    }
    for (const QString &name : names) {
        GENERAL_NAME *general = GENERAL_NAME_new();
        if (!general) {
            *error = sslError("GENERAL_NAME_new");
            return false;
        }
        const QByteArray text = name.toLatin1();
        if (!QHostAddress(name).isNull()) {
            ASN1_OCTET_STRING *ip = a2i_IPADDRESS(text.constData());
            if (!ip) {
                GENERAL_NAME_free(general);
                *error = sslError("a2i_IPADDRESS");
                return false;
            }
            // From here the entry owns ip, so freeing the entry frees both.
            GENERAL_NAME_set0_value(general, GEN_IPADD, ip);
        } else {
            ASN1_IA5STRING *dns = ASN1_IA5STRING_new();
            if (!dns
                || ASN1_STRING_set(dns, text.constData(), static_cast<int>(text.size())) != 1) {
                // The text has not been given to the entry yet, so it needs its own free; the
                // OpenSSL free functions accept null, which covers a failed allocation.
                ASN1_IA5STRING_free(dns);
                GENERAL_NAME_free(general);
                *error = sslError("ASN1_STRING_set");
                return false;
            }
            GENERAL_NAME_set0_value(general, GEN_DNS, dns);
        }
        // A successful push gives the entry to the list. After a failed one it is still ours and
        // must be freed here.
        if (sk_GENERAL_NAME_push(generalNames.get(), general) <= 0) {
            GENERAL_NAME_free(general);
            *error = sslError("sk_GENERAL_NAME_push");
            return false;
        }
    }
    // The list is encoded into the certificate, not taken over, so generalNames still frees it.
    // The 0 marks the extension as not critical.
    if (X509_add1_ext_i2d(cert, NID_subject_alt_name, generalNames.get(), 0, X509V3_ADD_DEFAULT)
        != 1) {
        *error = sslError("subjectAltName");
        return false;
    }
    return true;
}

// issuer and issuerKey null: a self-signed CA certificate.
CertPtr makeCertificate(const char *commonName, EVP_PKEY *key, X509 *issuer, EVP_PKEY *issuerKey,
    const QStringList &altNames, QString *error)
{
    // Decides everything that differs below: who the issuer is, which key signs, and which
    // extensions are added. altNames is used for a server certificate only.
    const bool isCa = issuer == nullptr;
    CertPtr cert(X509_new());
    BigNumPtr serial(BN_new());
    if (!cert || !serial) {
        *error = sslError("X509_new");
        return {};
    }
    // The serial has at most 127 random bits, so it fits 16 bytes with the sign bit clear. The end
    // date is 30 * 24 * 3600 = 2592000 seconds from now, which also fits a 32-bit long. The public
    // key must be set here because the "hash" key identifier below is computed from it.
    if (X509_set_version(cert.get(), X509_VERSION_3) != 1
        || BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1
        || !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get()))
        // An hour of slack for clocks that differ a little.
        || !X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600)
        || !X509_gmtime_adj(X509_getm_notAfter(cert.get()),
            static_cast<long>(TestCertificateAuthority::ValidityDays) * 24 * 3600)
        || X509_set_pubkey(cert.get(), key) != 1) {
        *error = sslError("certificate fields");
        return {};
    }
    // This pointer leads into the certificate itself, so adding entries edits the certificate in
    // place and nothing is freed.
    X509_NAME *subject = X509_get_subject_name(cert.get());
    const auto cn = reinterpret_cast<const unsigned char *>(commonName);
    const auto org = reinterpret_cast<const unsigned char *>("QOV Studio stand-in server");
    // The order matters for the authority: its issuer name is copied from its own subject, which
    // must be complete by then.
    if (X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8, org, -1, -1, 0) != 1
        || X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8, cn, -1, -1, 0) != 1
        || X509_set_issuer_name(cert.get(), isCa ? subject : X509_get_subject_name(issuer)) != 1) {
        *error = sslError("certificate names");
        return {};
    }

    X509V3_CTX ctx;
    // ctx is an uninitialised local; this clears its configuration database pointer, since no
    // database is used.
    X509V3_set_ctx_nodb(&ctx);
    // The authority is its own issuer, so both roles point to the same certificate.
    X509V3_set_ctx(&ctx, isCa ? cert.get() : issuer, cert.get(), nullptr, nullptr, 0);
    // The subject key identifier goes in before the authority key identifier: for the self-signed
    // certificate the second is read from the first, and "always" makes a missing one an error.
    // "pathlen:0" lets the authority sign end certificates but no further authorities. The &&
    // chain stops at the first failure, whose text is then in *error.
    const bool extensionsAdded = isCa
        ? addExtension(cert.get(), &ctx, NID_basic_constraints, "critical,CA:TRUE,pathlen:0", error)
            && addExtension(cert.get(), &ctx, NID_key_usage, "critical,keyCertSign,cRLSign", error)
            && addExtension(cert.get(), &ctx, NID_subject_key_identifier, "hash", error)
            && addExtension(cert.get(), &ctx, NID_authority_key_identifier, "keyid:always", error)
        : addExtension(cert.get(), &ctx, NID_basic_constraints, "critical,CA:FALSE", error)
            && addExtension(cert.get(), &ctx, NID_key_usage, "critical,digitalSignature", error)
            && addExtension(cert.get(), &ctx, NID_ext_key_usage, "serverAuth", error)
            && addExtension(cert.get(), &ctx, NID_subject_key_identifier, "hash", error)
            && addExtension(cert.get(), &ctx, NID_authority_key_identifier, "keyid:always", error)
            && addSubjectAltNames(cert.get(), altNames, error);
    if (!extensionsAdded)
        return {};

    // Signing comes last because the signature covers all fields and extensions. X509_sign returns
    // the signature's length, so zero or less means failure.
    if (X509_sign(cert.get(), isCa ? key : issuerKey, EVP_sha256()) <= 0) {
        *error = sslError("X509_sign");
        return {};
    }
    return cert;
}

QByteArray certificatePem(X509 *cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1)
        return {};
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // data points into the BIO's buffer, which is freed on return; the QByteArray takes a copy.
    return QByteArray(data, static_cast<qsizetype>(size));
}

// Writes the key without a passphrase (no cipher given), so the text must be treated as the key
// itself. Empty on failure, which generate() notices when the QSslKey comes out null.
QByteArray privateKeyPem(EVP_PKEY *key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio
        || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

} // namespace

// Accepts any address QHostAddress can parse, otherwise checks for a host name. The command line
// uses it too, so both places apply one rule.
bool TestCertificateAuthority::isValidName(const QString &name)
{
    if (!QHostAddress(name).isNull())
        return true;
    // A label is one character, or a first and a last with up to 61 between them, giving the DNS
    // limit of 63. A hyphen cannot begin or end a label, and "*." is allowed only at the front:
    // "*.a.test" matches, "a.*.test" does not.
    static const QRegularExpression dnsName(
        QStringLiteral("^(\\*\\.)?([A-Za-z0-9_]([A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?)(\\.[A-Za-z0-9_]("
                       "[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?)*$"));
    return name.size() <= 253 && dnsName.match(name).hasMatch();
}

bool TestCertificateAuthority::generate(const QStringList &extraNames, QString *error)
{
    QStringList names = {QStringLiteral("localhost"), QStringLiteral("127.0.0.1")};
    for (const QString &name : extraNames) {
        if (!isValidName(name)) {
            *error = QStringLiteral("\"%1\" is neither a host name nor an IP address").arg(name);
            return false;
        }
        // Names are compared without case, so an extra "LOCALHOST" adds no second entry.
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }

    // Both keys are locals and are freed when generate() returns. Only the server's key is carried
    // on, as a QSslKey; the authority's key is not kept.
    KeyPtr caKey(EVP_EC_gen("P-256"));
    KeyPtr serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) {
        *error = sslError("EC key generation");
        return false;
    }
    CertPtr ca
        = makeCertificate("QOV Studio stand-in test CA", caKey.get(), nullptr, nullptr, {}, error);
    if (!ca)
        return false;
    CertPtr server
        = makeCertificate("localhost", serverKey.get(), ca.get(), caKey.get(), names, error);
    if (!server)
        return false;

    m_caCertificatePem = certificatePem(ca.get());
    m_caCertificate = QSslCertificate(m_caCertificatePem, QSsl::Pem);
    m_serverCertificate = QSslCertificate(certificatePem(server.get()), QSsl::Pem);
    QByteArray keyPem = privateKeyPem(serverKey.get());
    m_serverKey = QSslKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    // QSslKey has parsed the text by now, so this copy of the private key is overwritten before
    // its memory is released.
    keyPem.fill('\0');
    // Also catches an empty PEM text from the helpers above, since Qt makes a null object from it.
    if (m_caCertificate.isNull() || m_serverCertificate.isNull() || m_serverKey.isNull()) {
        *error = QStringLiteral("the generated certificates could not be loaded into Qt");
        return false;
    }
    return true;
}

} // namespace standin
