#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The reading of each Chinese character as toneless pinyin (ü as v, "xx" for none), from
// the compiled-in table. GUI thread for loading; any thread for reading once loaded.
class PinyinHelper
{
public:
    static PinyinHelper *instance();
    PinyinHelper() = default;

    // Starts reading the compiled-in table on a worker, so that the next loadConfigFile()
    // finds it ready (or waits for it). Any thread.
    static void prefetchConfigFile();
    // Replaces the table with the compiled-in one (or what prefetchConfigFile read); false,
    // keeping the table, when the resource is missing.
    bool loadConfigFile();
    // Replaces the table with the one in the bytes of a pinyin table file; bytes that are no
    // JSON object give an empty table. loadConfigFile reads the resource through it.
    void loadConfigData(const QByteArray &data);
    // The reading of the text (one character), of its standard character when it is a
    // variant, or the empty string.
    QString toPinyin(const QString &text) const;

private:
    QHash<QString, QString> m_table;
};
