#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/Singer/IndexHash.h"
#include "Component/Project/Singer/SingerMixInfo.h"

class MixSinger;

// A user's library of saved voice mixes and collected voice seeds, and the reader and
// writer of its file "custom.singer". A plain value: copies share the MixSinger objects.
// One process-wide instance, library(), is the signed-in user's; other instances are
// short-lived (a file just read, a snapshot being uploaded).
//
// The file is a file-crypto envelope (version 2, a fixed seed) around compact UTF-8 JSON,
// content version 1 written, versions 0 and 1 read. It is only ever replaced whole, and a
// file in the way that does not read as a library is kept beside it, never overwritten.
// GUI thread only.
class MixSingerLibrary
{
public:
    static constexpr int kContentVersion = 1;
    // Larger files are refused unread: a real library holds a few hundred mixes at most.
    static constexpr qint64 kMaxFileBytes = 16LL * 1024 * 1024;

    MixSingerLibrary() = default;
    explicit MixSingerLibrary(const QString &ownerId);

    // The owner's decimal user id; empty in a library that belongs to nobody.
    const QString &id() const { return m_ownerId; }
    // The revision counter as read; never changed in memory.
    qint64 save_count() const { return m_saveCount; }
    // Set by every edit, also one that finds nothing to change.
    bool modified() const { return m_modified; }

    std::shared_ptr<MixSinger> getSinger(qint64 singerId) const;
    // Replaces the singer of the record's id in place, or stores the record under a new
    // id (one no singer holds) at the end. Returns the stored singer (empty only when no id
    // is left).
    std::shared_ptr<MixSinger> saveSinger(
        LanguageNS::Language language, const QList<QString> &labels, const SingerMixInfo &info);
    void deleteSinger(qint64 singerId);
    // The next singer id; ids are never handed out twice, deleted ones included. -1 (logged)
    // once the ids are used up.
    qint64 generateNewId();

    void collectSeed(qint64 code);
    // Removes the first occurrence only.
    void uncollectSeed(qint64 code);
    bool isCollected(qint64 code) const;
    const QList<qint64> &favoriteSeeds() const { return m_favoriteSeeds; }

    qint64 singerCount() const;
    QList<qint64> getAllSingerId() const;
    QList<std::shared_ptr<MixSinger>> getAllSinger() const;

    // Writes the file whole; on failure sets error ("Can not open file", "Can not encrypt
    // file.", "Can not write file." or "Can not keep damaged file.") and the file at the
    // path keeps its content. error is left untouched on success.
    bool saveFile(const QString &path, QString &error) const;
    // Puts the content keys of version 1 (all but "version") into the object. Always true.
    bool saveV1(QJsonObject &content) const;
    // saveFile to localFilePath(), making the folder first; a failure is logged.
    void saveToLocal() const;

    // The process-wide library, and whether it has no owner (no user's library loaded).
    static MixSingerLibrary *library();
    static bool isEmpty();
    // Replaces the process-wide library by an empty one without owner.
    static void reset();
    // Replaces the process-wide library, e.g. by one read from a file.
    static void setLibrary(const MixSingerLibrary &library);

    // "custom.singer" in the signed-in user's singer-library folder.
    static QString localFilePath();

    // Reads a library file; success false (and an empty library) for a file that cannot be
    // opened or is too large, an envelope that does not open, or content that is no
    // library of version 0 or 1.
    static MixSingerLibrary fromFile(const QString &path, bool &success);
    // As fromFile, from the JSON content inside the envelope.
    static MixSingerLibrary fromContent(const QByteArray &json, bool &success);
    // Fill a library from content of version 0 (no router ids: the first registered router
    // is taken) or 1. Always true.
    static bool parseV0(MixSingerLibrary &library, const QJsonObject &content);
    static bool parseV1(MixSingerLibrary &library, const QJsonObject &content);

    // Before anything replaces the file at path: a file there that does not read as a
    // library is renamed to "<path>.damaged-<UTC time>" (warning logged). True when the
    // path may be replaced (no file, a library, or the damaged file moved away); false when
    // a damaged file could not be moved.
    static bool keepDamagedFile(const QString &path);

private:
    static bool parse(MixSingerLibrary &library, const QJsonObject &content, bool withRouter);

    QString m_ownerId;
    qint64 m_saveCount = 0;
    IndexHash<qint64, std::shared_ptr<MixSinger>> m_singers;
    qint64 m_lastId = 0;
    QList<qint64> m_favoriteSeeds;
    bool m_modified = false;

    static MixSingerLibrary m_library;
};
