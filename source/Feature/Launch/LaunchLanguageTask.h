#pragma once

#include <QObject>
#include <QString>

// The launch step that loads the language tables: the plans and the kana table of the
// multi-language file, the unvoiced phones of the client configuration and the compiled-in
// pinyin table, variant-character map and pronunciation dictionary. Reports its outcome
// once per read through taskDidFinish or taskDidFail. GUI thread only.
class LaunchLanguageTask : public QObject
{
    Q_OBJECT

public:
    // Larger multi-language files are refused unread.
    static constexpr qint64 kMaxMultiLanFileBytes = 64 * 1024 * 1024;

    explicit LaunchLanguageTask(QObject *parent = nullptr);

    // Reads the multi-language file and loads every language table; stops at the first
    // table that cannot be loaded. Plans handed over before a failure stay loaded.
    void readMultiLanFile(const QString &path);
    // Hands the configuration's unvoiced phones to each language present; a missing entry
    // loads nothing and reports nothing.
    void loadUnVoicedPhones();

Q_SIGNALS:
    void taskDidFinish(const QString &message);
    void taskDidFail(int code, const QString &message);
};
