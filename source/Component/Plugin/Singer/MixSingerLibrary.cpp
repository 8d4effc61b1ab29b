/*
 * Holds a user's mixed singers and favourite seeds, and converts them to and from an encrypted
 * JSON file. Edits go to memory only and mark the library as modified; writing happens when
 * saveFile() or saveToLocal() is called. Saving builds the JSON, encrypts it and replaces the file
 * as a whole, after any unreadable file at that path has been moved aside. Reading runs the other
 * way and picks the parser by the version inside the JSON. The save count written with it lets
 * FetchMixSingerLibraryTask judge which of two copies is newer.
 */
#include "Component/Plugin/Singer/MixSingerLibrary.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSaveFile>

#include <limits>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Utils/Crypto/CryptoKeyManagerImpl.h"
#include "Base/Utils/Crypto/FileCrypto.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/SingerSeed.h"

// The one library in use. reset() and setLibrary() assign into this object, so a pointer from
// library() stays valid across them but then shows other content.
MixSingerLibrary MixSingerLibrary::m_library;

namespace {

const QString kFileName = QStringLiteral("custom.singer");
// The version of the encrypted wrapping, independent of the "version" inside the JSON, which
// selects the parser.
constexpr int kEnvelopeVersion = 2;

QJsonArray compositionToJson(const QList<SingerCompositionInfo> &composition)
{
    QJsonArray array;
    for (const SingerCompositionInfo &record : composition) {
        array.append(QJsonObject {
            {QStringLiteral("code"), record.code},
            {QStringLiteral("timbre"), record.timbre},
            {QStringLiteral("style"), record.style},
            {QStringLiteral("lock"), record.lock},
        });
    }
    return array;
}

// Missing fields become 0 or false, and an entry that is no object still yields a record, so the
// list keeps the length of the array.
QList<SingerCompositionInfo> compositionFromJson(const QJsonArray &array)
{
    QList<SingerCompositionInfo> composition;
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        composition.append(SingerCompositionInfo(object.value(QStringLiteral("code")).toInteger(),
            object.value(QStringLiteral("timbre")).toDouble(),
            object.value(QStringLiteral("style")).toDouble(),
            object.value(QStringLiteral("lock")).toBool()));
    }
    return composition;
}

// Entries that are not strings are dropped: ["a", 3, "b"] gives "a" and "b".
QList<QString> stringsFromJson(const QJsonArray &array)
{
    QList<QString> strings;
    for (const QJsonValue &value : array) {
        if (value.isString())
            strings.append(value.toString());
    }
    return strings;
}

} // namespace

MixSingerLibrary::MixSingerLibrary(const QString &ownerId)
    : m_ownerId(ownerId)
{ }

// Returns a null pointer for an unknown id.
std::shared_ptr<MixSinger> MixSingerLibrary::getSinger(qint64 singerId) const
{
    return m_singers.value(singerId);
}

// A known id gets a new MixSinger in place of the old one, and pointers handed out earlier keep
// showing the old object. With an unknown id the passed id is ignored and a fresh one assigned, so
// the caller must take the id from the returned singer. Returns null when no id is left.
std::shared_ptr<MixSinger> MixSingerLibrary::saveSinger(
    LanguageNS::Language language, const QList<QString> &labels, const SingerMixInfo &info)
{
    m_modified = true;
    if (m_singers.contains(info.id)) {
        auto singer = std::make_shared<MixSinger>(language, labels, info, m_ownerId);
        m_singers.replace(info.id, singer);
        return singer;
    }
    SingerMixInfo stored = info;
    // For example, with last id 4 and singers 5 and 6 present, 5 and 6 are skipped and the mix
    // gets 7.
    stored.id = generateNewId();
    // A file whose last id lags behind its singers would otherwise hand out a stored id, and
    // the new mix would be returned without being kept.
    while (stored.id >= 0 && m_singers.contains(stored.id)) {
        QOV_LOG_WARN << "MixSingerLibrary: singer id" << stored.id << "is taken, skipping it";
        stored.id = generateNewId();
    }
    if (stored.id < 0)
        return nullptr;
    auto singer = std::make_shared<MixSinger>(language, labels, stored, m_ownerId);
    m_singers.insert(stored.id, singer);
    return singer;
}

// The last id is not lowered, so the id of a deleted singer is not handed out again by counting
// on.
void MixSingerLibrary::deleteSinger(qint64 singerId)
{
    m_modified = true;
    m_singers.remove(singerId);
}

qint64 MixSingerLibrary::generateNewId()
{
    // Checked before the increment because signed overflow is undefined. The -1 is what
    // saveSinger() recognises as "no id".
    if (m_lastId == std::numeric_limits<qint64>::max()) {
        QOV_LOG_WARN << "MixSingerLibrary: no singer id left after" << m_lastId;
        return -1;
    }
    return ++m_lastId;
}

void MixSingerLibrary::collectSeed(qint64 code)
{
    // Set even if the seed is already a favourite, so such a call also raises the save count at
    // the next write.
    m_modified = true;
    if (!m_favoriteSeeds.contains(code))
        m_favoriteSeeds.append(code);
}

void MixSingerLibrary::uncollectSeed(qint64 code)
{
    m_modified = true;
    m_favoriteSeeds.removeOne(code);
}

bool MixSingerLibrary::isCollected(qint64 code) const
{
    return m_favoriteSeeds.contains(code);
}

qint64 MixSingerLibrary::singerCount() const
{
    return m_singers.size();
}

QList<qint64> MixSingerLibrary::getAllSingerId() const
{
    return m_singers.keys();
}

QList<std::shared_ptr<MixSinger>> MixSingerLibrary::getAllSinger() const
{
    return m_singers.values();
}

// Fills error on every path that returns false; saveToLocal() relies on that and looks only at the
// text. The target is replaced in commit(), so each earlier return leaves in place whatever is at
// the path by then.
bool MixSingerLibrary::saveFile(const QString &path, QString &error) const
{
    if (!keepDamagedFile(path)) {
        error = QStringLiteral("Can not keep damaged file.");
        return false;
    }
    // Without direct-write fallback the old file stays whole until the new one is complete.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!PrivateFolder::openOwnerOnly(file, QIODevice::WriteOnly | QIODevice::Text)) {
        error = QStringLiteral("Can not open file");
        return false;
    }
    QJsonObject content {{QStringLiteral("version"), kContentVersion}};
    saveV1(content);
    const QByteArray envelope
        = FileCrypto::encrypt(QJsonDocument(content).toJson(QJsonDocument::Compact),
            kEnvelopeVersion, CryptoKeyManagerImpl::CRYPTO_LIBRARY_SEED_VERSION_2());
    // An empty result is the sign of failed encryption; without this check an empty file would
    // replace the library.
    if (envelope.isEmpty()) {
        file.cancelWriting();
        error = QStringLiteral("Can not encrypt file.");
        return false;
    }
    // After cancelWriting() commit() returns false, so a short write ends in the same error branch
    // as a failed commit.
    if (file.write(envelope) != envelope.size())
        file.cancelWriting();
    if (!file.commit()) {
        error = QStringLiteral("Can not write file.");
        return false;
    }
    // Comes after commit(), since only then does the new file stand under its final name.
    PrivateFolder::syncFolder(QFileInfo(path).absolutePath());
    return true;
}

bool MixSingerLibrary::saveV1(QJsonObject &content) const
{
    content.insert(QStringLiteral("id"), m_ownerId);
    // A changed library is written one revision above the one it was read with, however
    // often it is written.
    const bool raise = m_modified && m_saveCount < std::numeric_limits<qint64>::max();
    // A library read with count 7 and changed three times is written as 8, and as 8 again on the
    // next write, because m_saveCount itself is not altered here. At the largest value the count
    // stays put instead of overflowing.
    content.insert(QStringLiteral("save_count"), m_saveCount + (raise ? 1 : 0));
    content.insert(QStringLiteral("singer_index"), m_lastId);
    QJsonArray singers;
    // The state of a mix is not written; parse() sets it to Saved for whatever it reads.
    m_singers.foreachEntry([&singers](qint64, const std::shared_ptr<MixSinger> &singer) {
        const SingerMixInfo &info = singer->info();
        singers.append(QJsonObject {
            {QStringLiteral("language"), getLanguageStr(singer->language())},
            {QStringLiteral("labels"), QJsonArray::fromStringList(singer->labels())},
            {QStringLiteral("id"), info.id},
            {QStringLiteral("name"), info.name},
            {QStringLiteral("head"), info.head},
            {QStringLiteral("router"), info.router},
            {QStringLiteral("composition"), compositionToJson(info.composition)},
        });
    });
    content.insert(QStringLiteral("singers"), singers);
    QJsonArray favorites;
    for (const qint64 code : m_favoriteSeeds)
        favorites.append(code);
    content.insert(QStringLiteral("favorite_seed"), favorites);
    return true;
}

// A failure is only logged, so the caller does not learn of it.
void MixSingerLibrary::saveToLocal() const
{
    FileManager::makeSureFolderExists(FileManager::getUserSingerLibraryPath());
    QString error;
    saveFile(localFilePath(), error);
    if (!error.isEmpty())
        QOV_LOG_WARN << "saveFile error:" << error;
}

MixSingerLibrary *MixSingerLibrary::library()
{
    return &m_library;
}

// Judged by the owner alone: a library with an owner but no singers is not empty.
bool MixSingerLibrary::isEmpty()
{
    return m_library.m_ownerId.isEmpty();
}

void MixSingerLibrary::reset()
{
    m_library = MixSingerLibrary();
}

void MixSingerLibrary::setLibrary(const MixSingerLibrary &library)
{
    m_library = library;
}

QString MixSingerLibrary::localFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserSingerLibraryPath(), kFileName);
}

// success is true only if the file opens, stays within the size limit, and decrypts to a JSON
// object of a known version. Otherwise a blank library comes back, so callers must check the flag
// before using the result.
MixSingerLibrary MixSingerLibrary::fromFile(const QString &path, bool &success)
{
    success = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return MixSingerLibrary();
    const std::optional<QByteArray> bytes = CappedRead::readWhole(file, kMaxFileBytes);
    if (!bytes) {
        QOV_LOG_WARN << "MixSingerLibrary: file is larger than" << kMaxFileBytes
                     << "bytes:" << path;
        return MixSingerLibrary();
    }
    return fromContent(FileCrypto::decrypt(*bytes), success);
}

MixSingerLibrary MixSingerLibrary::fromContent(const QByteArray &json, bool &success)
{
    success = false;
    MixSingerLibrary library;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return library;
    const QJsonObject content = document.object();
    // A missing version reads as 0 and takes the oldest format. An unknown version leaves success
    // false, which makes keepDamagedFile() move such a file aside rather than let it be
    // overwritten.
    switch (content.value(QStringLiteral("version")).toInteger()) {
    case 0:
        success = parseV0(library, content);
        break;
    case 1:
        success = parseV1(library, content);
        break;
    default:
        break;
    }
    return library;
}

bool MixSingerLibrary::parseV0(MixSingerLibrary &library, const QJsonObject &content)
{
    return parse(library, content, false);
}

bool MixSingerLibrary::parseV1(MixSingerLibrary &library, const QJsonObject &content)
{
    return parse(library, content, true);
}

bool MixSingerLibrary::parse(MixSingerLibrary &library, const QJsonObject &content, bool withRouter)
{
    library.m_ownerId = content.value(QStringLiteral("id")).toString();
    library.m_saveCount = content.value(QStringLiteral("save_count")).toInteger();
    library.m_lastId = content.value(QStringLiteral("singer_index")).toInteger();

    // Version 0 knew no routers: its mixes take the first one of the registry.
    qint64 v0Router = -1;
    // The router registry has to be filled before a version 0 file is read; with an empty one the
    // mixes get router -1.
    if (!withRouter) {
        const QList<qint64> routerIds = SingerSeed::getAllRouterId();
        if (!routerIds.isEmpty())
            v0Router = routerIds.first();
    }

    const QJsonArray singers = content.value(QStringLiteral("singers")).toArray();
    for (const QJsonValue &value : singers) {
        const QJsonObject object = value.toObject();
        SingerMixInfo info;
        info.id = object.value(QStringLiteral("id")).toInteger();
        info.name = object.value(QStringLiteral("name")).toString();
        info.head = object.value(QStringLiteral("head")).toInt();
        info.router = withRouter ? object.value(QStringLiteral("router")).toInteger() : v0Router;
        info.state = SingerState::Saved;
        info.composition
            = compositionFromJson(object.value(QStringLiteral("composition")).toArray());
        if (library.m_singers.contains(info.id))
            continue; // the first singer of an id stays
        const LanguageNS::Language language
            = parseLanguageStr(object.value(QStringLiteral("language")).toString());
        const QList<QString> labels
            = stringsFromJson(object.value(QStringLiteral("labels")).toArray());
        library.m_singers.insert(
            info.id, std::make_shared<MixSinger>(language, labels, info, library.m_ownerId));
    }

    const QJsonArray favorites = content.value(QStringLiteral("favorite_seed")).toArray();
    for (const QJsonValue &value : favorites)
        library.m_favoriteSeeds.append(value.toInteger());
    // What was just read counts as unchanged, so writing it back without edits keeps its save
    // count: 7 stays 7.
    library.m_modified = false;
    return true;
}

// True means that the path may now be written: nothing was there, the file reads as a library, or
// it was moved aside. A file that cannot be opened counts as damaged too.
bool MixSingerLibrary::keepDamagedFile(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a link whose target is gone, so the link itself is
    // tested as well.
    if (!info.exists() && !info.isSymLink())
        return true;
    bool readable = false;
    fromFile(path, readable);
    if (readable)
        return true;
    const QString stamp
        = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = path + QStringLiteral(".damaged-") + stamp;
    // Files set aside within the same second get a counter: the first has none, the second ends in
    // "-2", the third in "-3".
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n)
        kept = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    // QFile::rename does not overwrite, so a file that appears under the chosen name after the
    // loop makes this fail instead of being lost.
    if (!QFile::rename(path, kept)) {
        QOV_LOG_WARN << "MixSingerLibrary:" << path << "does not read as a library and could not"
                     << "be kept as" << kept;
        return false;
    }
    QOV_LOG_WARN << "MixSingerLibrary:" << path << "does not read as a library; kept as" << kept;
    return true;
}
