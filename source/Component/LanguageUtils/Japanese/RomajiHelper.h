#pragma once

#include <QChar>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

// The kana table: kana words and their romaji, as the server's language file gives them.
// GUI thread for loading; any thread for reading once loaded.
class RomajiHelper
{
public:
    static RomajiHelper *instance();
    RomajiHelper() = default;

    // Replaces the words; the set of kana characters only grows.
    void loadConfigJson(const QJsonObject &table);
    bool isKana(const QString &text) const;
    QString toRomaji(const QString &text) const;
    bool isValidCharacter(const QChar &character) const;

private:
    QHash<QString, QString> m_table;
    QSet<QChar> m_characters;
};
