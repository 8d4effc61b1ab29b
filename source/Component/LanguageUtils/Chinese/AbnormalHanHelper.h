#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

// Variant forms of characters (radicals, strokes, compatibility ideographs) and their
// standard characters, from the compiled-in map. GUI thread for loading; any thread for
// reading once loaded.
class AbnormalHanHelper
{
public:
    static AbnormalHanHelper *instance();
    AbnormalHanHelper() = default;

    // Replaces both maps with the compiled-in one; false, keeping them, when the resource
    // is missing.
    bool loadConfigFile();
    // Replaces both maps with the ones in the bytes of a variant map file; bytes that are no
    // JSON object give empty maps. loadConfigFile reads the resource through it.
    void loadConfigData(const QByteArray &data);
    // A variant, or a standard character that has a variant.
    bool isAbnormalHan(const QString &text) const;
    // A variant's standard character, else a standard character's variant, else empty.
    QString toStandard(const QString &text) const;

private:
    void addVariants(const QJsonObject &variants);

    QHash<QString, QString> m_toStandard;
    QHash<QString, QString> m_toVariant;
};
