#include "Base/Core/UserDefaults/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

namespace {

bool isAddressable(const QString &path, const QString &key)
{
    return !path.isEmpty() && !key.isEmpty();
}

// Warns once per file and launch: the callers look at some files every few seconds.
void warnIgnored(const QString &path, const char *reason)
{
    static QMutex mutex;
    static QSet<QString> warned;
    QMutexLocker lock(&mutex);
    if (!warned.contains(path)) {
        warned.insert(path);
        QOV_LOG_WARN << "user defaults ignored:" << path << reason;
    }
}

// Another user who owns the folder, or could write into it before start-up made it private,
// may have left the file for us: such a file is neither read nor written. A missing folder
// or file is fine; whatever this class makes is ours.
bool isOwnFile(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(folder).constData(), &info) == 0
        && !PrivateFolder::isTrusted(folder)) {
        warnIgnored(path, "(its folder is not a folder of this user)");
        return false;
    }
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && info.st_uid != ::getuid()) {
        warnIgnored(path, "(owned by another user)");
        return false;
    }
    return true;
}

int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Qt's INI escapes undone (\x40, \100, \"...), so that an escaped "@" counts as one.
QByteArray unescapedIni(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != '\\' || i + 1 == text.size()) {
            out += text.at(i);
            continue;
        }
        const char next = text.at(i + 1);
        const int base = (next == 'x' || next == 'X') ? 16 : digitValue(next, 8) >= 0 ? 8 : 0;
        qsizetype j = base == 16 ? i + 2 : i + 1;
        uint value = 0;
        const qsizetype digitsFrom = j;
        for (; base != 0 && j < text.size() && digitValue(text.at(j), base) >= 0; ++j)
            value = (value * base + digitValue(text.at(j), base)) & 0xffff;
        if (j > digitsFrom) {
            out += static_cast<char>(value & 0xff);
            i = j - 1;
        } else {
            out += next;
            ++i;
        }
    }
    return out;
}

// QSettings turns a value "@Variant(...)" into any streamable Qt type, with sizes (and image
// data) taken from the file: a crafted file can make it allocate gigabytes or decode images.
// This program writes plain values only (a leading "@" is stored as "@@"), so a file that
// holds such a value was not written by it and is not opened.
bool holdsSerializedValue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = unescapedIni(file.readAll());
    for (qsizetype at = text.indexOf("@Variant("); at >= 0;
         at = text.indexOf("@Variant(", at + 1)) {
        if (at == 0 || text.at(at - 1) != '@')
            return true;
    }
    return false;
}

bool isUsableFile(const QString &path)
{
    if (!isOwnFile(path))
        return false;
    if (holdsSerializedValue(path)) {
        warnIgnored(path, "(holds a serialized value, which this program never writes)");
        return false;
    }
    return true;
}

bool isUsable(const QString &path, const QString &key)
{
    return isAddressable(path, key) && isUsableFile(path);
}

// QSettings replaces a file atomically and gives the new copy the permissions of the file
// it replaces, but makes new files (and their folder) with the umask's default. Creating
// the file empty and owner-only first means no version of it is ever readable by others.
bool makeOwnerOnlyFileIfMissing(const QString &path, bool *created)
{
    *created = false;
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return true;
    if (!PrivateFolder::makePath(info.absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFolder::kFilePermissions))
        return QFileInfo::exists(path); // made by someone else meanwhile
    file.close();
    *created = true;
    return true;
}

// After a write: an existing file from before keeps no wider permissions than a new one;
// a file made only for a write that failed is taken away again.
void finishWrite(const QString &path, bool written, bool created)
{
    if (written) {
        QFile::setPermissions(path, PrivateFolder::kFilePermissions);
        return;
    }
    QOV_LOG_WARN << "user defaults not written:" << path;
    if (created && QFileInfo(path).size() == 0)
        QFile::remove(path);
}

// A text counts as true only when it says so: "true" in any case or a non-zero number.
bool textToBool(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    return isNumber && number != 0.0;
}

} // namespace

UserDefaults *UserDefaults::instance()
{
    return singletonInstance<UserDefaults>();
}

bool UserDefaults::exist(const QString &path, const QString &group, const QString &key)
{
    if (!isUsable(path, key))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    const bool found = settings.contains(key);
    settings.endGroup();
    return found;
}

void UserDefaults::remove(const QString &path, const QString &group, const QString &key)
{
    if (!isUsable(path, key))
        return;
    bool written = true;
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginGroup(group);
        if (!settings.contains(key))
            return;
        settings.remove(key);
        settings.endGroup();
        settings.sync();
        written = settings.status() == QSettings::NoError;
    }
    finishWrite(path, written, false);
}

bool UserDefaults::hasGroup(const QString &path, const QString &group)
{
    if (path.isEmpty() || !QFileInfo::exists(path) || !isUsableFile(path))
        return false;
    if (group.isEmpty())
        return true;
    QSettings settings(path, QSettings::IniFormat);
    return settings.childGroups().contains(group, Qt::CaseSensitive);
}

QVariant UserDefaults::getVariant(const QString &path, const QString &group, const QString &key)
{
    if (!isUsable(path, key))
        return {};
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group);
    QVariant value = settings.value(key);
    settings.endGroup();
    return value;
}

void UserDefaults::setVariant(
    const QString &path, const QString &group, const QString &key, const QVariant &value)
{
    if (!isUsable(path, key))
        return;
    bool created = false;
    bool written = false;
    if (makeOwnerOnlyFileIfMissing(path, &created)) {
        QSettings settings(path, QSettings::IniFormat);
        // A file that could not be read would be replaced by the one new key.
        if (settings.status() != QSettings::AccessError) {
            settings.beginGroup(group);
            settings.setValue(key, value);
            settings.endGroup();
            settings.sync();
            written = settings.status() == QSettings::NoError;
        }
    }
    finishWrite(path, written, created);
}

// A missing key reads as an invalid variant, which converts to 0, false and "".

int UserDefaults::getInt(const QString &path, const QString &group, const QString &key)
{
    return getVariant(path, group, key).toInt();
}

void UserDefaults::setInt(const QString &path, const QString &group, const QString &key, int value)
{
    setVariant(path, group, key, QVariant(value));
}

bool UserDefaults::getBool(const QString &path, const QString &group, const QString &key)
{
    const QVariant value = getVariant(path, group, key);
    // Qt would read any text but "", "0" and "false" as true.
    if (value.typeId() == QMetaType::QString)
        return textToBool(value.toString());
    return value.toBool();
}

void UserDefaults::setBool(
    const QString &path, const QString &group, const QString &key, bool value)
{
    setVariant(path, group, key, QVariant(value));
}

float UserDefaults::getFloat(const QString &path, const QString &group, const QString &key)
{
    return getVariant(path, group, key).toFloat();
}

void UserDefaults::setFloat(
    const QString &path, const QString &group, const QString &key, float value)
{
    setVariant(path, group, key, QVariant(value));
}

double UserDefaults::getDouble(const QString &path, const QString &group, const QString &key)
{
    return getVariant(path, group, key).toDouble();
}

void UserDefaults::setDouble(
    const QString &path, const QString &group, const QString &key, double value)
{
    setVariant(path, group, key, QVariant(value));
}

QString UserDefaults::getString(const QString &path, const QString &group, const QString &key)
{
    return getVariant(path, group, key).toString();
}

void UserDefaults::setString(
    const QString &path, const QString &group, const QString &key, const QString &value)
{
    setVariant(path, group, key, QVariant(value));
}
