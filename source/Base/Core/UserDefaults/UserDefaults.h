#pragma once

#include <QString>
#include <QVariant>

// Small pieces of state kept between launches, one INI file per feature, addressed by file
// path, group and key. Every call opens the file anew and a write is on disk before the
// call returns. A file that cannot be read reads as empty and is never overwritten; files
// (and folders) this class creates are readable by the user only. A file owned by another
// user, or in a folder that is not a real folder of this user, is ignored with a warning:
// it reads as missing and is never written. Any thread.
class UserDefaults
{
public:
    static UserDefaults *instance();

    UserDefaults() = default;

    // An empty path or key: false / an invalid variant / nothing written.
    static bool exist(const QString &path, const QString &group, const QString &key);
    static void remove(const QString &path, const QString &group, const QString &key);
    // False for a missing file; true for an empty group when the file exists.
    static bool hasGroup(const QString &path, const QString &group);

    static QVariant getVariant(const QString &path, const QString &group, const QString &key);
    static void setVariant(
        const QString &path, const QString &group, const QString &key, const QVariant &value);

    // Missing keys and stored texts that do not convert give 0, false or an empty string.
    static int getInt(const QString &path, const QString &group, const QString &key);
    static void setInt(const QString &path, const QString &group, const QString &key, int value);
    static bool getBool(const QString &path, const QString &group, const QString &key);
    static void setBool(const QString &path, const QString &group, const QString &key, bool value);
    static float getFloat(const QString &path, const QString &group, const QString &key);
    static void setFloat(
        const QString &path, const QString &group, const QString &key, float value);
    static double getDouble(const QString &path, const QString &group, const QString &key);
    static void setDouble(
        const QString &path, const QString &group, const QString &key, double value);
    static QString getString(const QString &path, const QString &group, const QString &key);
    static void setString(
        const QString &path, const QString &group, const QString &key, const QString &value);
};
