#pragma once

#include <QString>

#include "Feature/Launch/LaunchBaseTask.h"

class QOVNetworkReply;

// The launch step that loads the language tables: the multi-language plan file named by the
// client configuration (from the "ClientSetUp" cache, else downloaded), its plans and kana
// table, the unvoiced phones of the configuration and the compiled-in pinyin table,
// variant-character map and pronunciation dictionary. Never reports a start or a progress;
// one finish or failure per start or retry. GUI thread only.
class LaunchLanguageTask : public LaunchBaseTask
{
    Q_OBJECT

public:
    // Larger multi-language files are refused unread, and downloads of more are cut off.
    static constexpr qint64 kMaxMultiLanFileBytes = 64 * 1024 * 1024;

    explicit LaunchLanguageTask(QObject *parent = nullptr);

    // The plan's cache file name: the MD5 of the URL followed by the version text, then "."
    // and the URL path's suffix when that is 1 to 8 letters or digits, else "json".
    static QString cacheFileName(const QString &url, float version);
    // The version as the cache key spells it: 6 significant digits, general format.
    static QString versionText(float version);
    // The URL path's file name, decoded, up to its first ".": the publisher's MD5 of the file.
    static QString urlFileBaseName(const QString &url);

    // Finds the plan, reads a valid cached copy or downloads it, then reads it.
    void loadMultiLanPlan();
    // Reads the multi-language file and loads every language table; stops at the first
    // table that cannot be loaded. Plans handed over before a failure stay loaded.
    void readMultiLanFile(const QString &path);
    // Hands the configuration's unvoiced phones to each language present; a missing entry
    // loads nothing and reports nothing.
    void loadUnVoicedPhones();

public Q_SLOTS:
    void start() override;
    void retry() override;

private:
    void onDownloadDidFinish(
        const QOVNetworkReply &reply, const QString &path, const QString &expectedDigest);
};
