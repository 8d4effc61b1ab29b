#include "modules/PackageSigner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <sodium.h>

#include <map>

namespace standin {

namespace {

// What the program prefixes before it checks a manifest's signature.
const QByteArray kSignedContext = QByteArrayLiteral("QOV Studio update manifest 1\n");
constexpr int kUnzipTimeoutMs = 60000;

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray signDetached(const QByteArray &message, const QByteArray &secretKey)
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char *>(message.constData()),
        static_cast<unsigned long long>(message.size()),
        reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signature;
}

QStringList stringList(const QJsonValue &value, bool *ok)
{
    QStringList list;
    *ok = value.isUndefined() || value.isArray();
    for (const QJsonValue &item : value.toArray()) {
        *ok = *ok && item.isString();
        list.append(item.toString());
    }
    return list;
}

struct Tree
{
    std::map<QString, QByteArray> files; // path -> content, sorted
    QStringList folders;
};

// What the program's unzip makes of the zip; nothing when unzip refuses it.
Tree unpack(const QByteArray &zip)
{
    Tree tree;
    QTemporaryDir work;
    if (!work.isValid())
        return tree;
    const QString zipPath = work.filePath(QStringLiteral("package.zip"));
    const QString folder = work.filePath(QStringLiteral("unpacked"));
    QFile file(zipPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(zip) != zip.size())
        return tree;
    file.close();
    QDir().mkpath(folder);
    QProcess unzip;
    unzip.setStandardInputFile(QProcess::nullDevice());
    unzip.start(QStringLiteral("/usr/bin/unzip"),
        {QStringLiteral("-q"), zipPath, QStringLiteral("-x"), QStringLiteral("__MACOSX/*"),
            QStringLiteral("-d"), folder});
    if (!unzip.waitForFinished(kUnzipTimeoutMs) || unzip.exitStatus() != QProcess::NormalExit
        || unzip.exitCode() != 0)
        return tree;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString path = root.relativeFilePath(info.filePath());
        // A publisher ships no links; the program refuses any it finds.
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            tree.folders.append(path);
        } else if (info.isFile()) {
            QFile entry(info.filePath());
            if (entry.open(QIODevice::ReadOnly))
                tree.files[path] = entry.readAll();
        }
    }
    tree.folders.sort();
    return tree;
}

} // namespace

PackageSigner::Options PackageSigner::readOptions(const QJsonObject &signing, QString *error)
{
    Options options;
    error->clear();
    static const QStringList keys {QStringLiteral("mode"), QStringLiteral("version"),
        QStringLiteral("omitFiles"), QStringLiteral("alterFiles"),
        QStringLiteral("wrongPackageDigest")};
    for (const QString &key : signing.keys()) {
        if (!keys.contains(key)) {
            *error = QStringLiteral("unknown signing key \"%1\"").arg(key);
            return options;
        }
    }
    const QString mode = signing.value(QLatin1String("mode")).toString(QStringLiteral("signed"));
    static const QList<QPair<QString, Options::Mode>> modes {
        {QStringLiteral("signed"), Options::Mode::Signed},
        {QStringLiteral("none"), Options::Mode::None},
        {QStringLiteral("unsigned"), Options::Mode::Unsigned},
        {QStringLiteral("corrupt"), Options::Mode::Corrupt},
        {QStringLiteral("foreignKey"), Options::Mode::ForeignKey},
    };
    bool knownMode = false;
    for (const auto &known : modes) {
        if (known.first == mode) {
            options.mode = known.second;
            knownMode = true;
        }
    }
    if (!knownMode) {
        *error = QStringLiteral("unknown signing mode \"%1\"").arg(mode);
        return options;
    }
    options.version = signing.value(QLatin1String("version")).toString();
    bool omitOk = false;
    bool alterOk = false;
    options.omitFiles = stringList(signing.value(QLatin1String("omitFiles")), &omitOk);
    options.alterFiles = stringList(signing.value(QLatin1String("alterFiles")), &alterOk);
    if (!omitOk || !alterOk)
        *error = QStringLiteral("omitFiles and alterFiles are lists of paths");
    options.wrongPackageDigest = signing.value(QLatin1String("wrongPackageDigest")).toBool();
    return options;
}

void PackageSigner::makeKeys()
{
    if (!m_publicKey.isEmpty() || sodium_init() < 0)
        return;
    m_publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    m_secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(m_publicKey.data()),
        reinterpret_cast<unsigned char *>(m_secretKey.data()));
    QByteArray foreignPublic(crypto_sign_PUBLICKEYBYTES, '\0');
    m_foreignSecretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(foreignPublic.data()),
        reinterpret_cast<unsigned char *>(m_foreignSecretKey.data()));
}

QByteArray PackageSigner::publicKey()
{
    makeKeys();
    return m_publicKey;
}

QByteArray PackageSigner::signFile(const QByteArray &bytes)
{
    makeKeys();
    return signDetached(bytes, m_secretKey);
}

PackageSigner::Result PackageSigner::sign(const QByteArray &zip, const Options &options)
{
    makeKeys();
    Result result;
    if (options.mode == Options::Mode::None)
        return result;
    Tree tree = unpack(zip);
    for (const QString &path : options.omitFiles) {
        const bool wasFile = tree.files.erase(path) > 0;
        if (!wasFile && !tree.folders.removeOne(path)) {
            result.error = QStringLiteral("no \"%1\" in the package").arg(path);
            return result;
        }
    }
    QJsonArray files;
    for (const auto &[path, content] : tree.files) {
        const QString digest = options.alterFiles.contains(path)
            ? sha256Hex(content + QByteArrayLiteral("altered"))
            : sha256Hex(content);
        files.append(QJsonObject {{QStringLiteral("path"), path},
            {QStringLiteral("size"), static_cast<double>(content.size())},
            {QStringLiteral("sha256"), digest}});
    }
    for (const QString &path : options.alterFiles) {
        if (tree.files.count(path) == 0) {
            result.error = QStringLiteral("no file \"%1\" in the package").arg(path);
            return result;
        }
    }
    const QJsonObject package {{QStringLiteral("size"), static_cast<double>(zip.size())},
        {QStringLiteral("sha256"),
            sha256Hex(options.wrongPackageDigest ? zip + QByteArrayLiteral("other") : zip)}};
    const QJsonObject manifest {{QStringLiteral("format"), 1},
        {QStringLiteral("version"), options.version}, {QStringLiteral("package"), package},
        {QStringLiteral("files"), files},
        {QStringLiteral("folders"), QJsonArray::fromStringList(tree.folders)}};
    result.manifest = QJsonDocument(manifest).toJson(QJsonDocument::Compact);

    const QByteArray message = kSignedContext + result.manifest;
    switch (options.mode) {
    case Options::Mode::Signed:
        result.signature = signDetached(message, m_secretKey);
        break;
    case Options::Mode::Corrupt:
        result.signature = signDetached(message, m_secretKey);
        result.signature[10] = static_cast<char>(result.signature.at(10) ^ 0x01);
        break;
    case Options::Mode::ForeignKey:
        result.signature = signDetached(message, m_foreignSecretKey);
        break;
    case Options::Mode::Unsigned:
    case Options::Mode::None:
        break;
    }
    return result;
}

} // namespace standin
