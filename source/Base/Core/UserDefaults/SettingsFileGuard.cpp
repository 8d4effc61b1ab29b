#include "Base/Core/UserDefaults/SettingsFileGuard.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"

namespace {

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

// The guard below reads a file as QSettings (Qt 6.4, qsettings.cpp) does, step for step:
// anything less exact lets a value reach QSettings in a form the guard did not recognise
// (a line continuation, a skipped unknown escape, a quote pair inside a word).

bool isIniSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct IniLine
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1; // in the data; -1 when the line has no '=' outside quotes
};

// The logical line from *pos on, as QSettings cuts it: a backslash takes the next byte
// along (a following \r\n or \n\r pair as one line break), quotes span line breaks, and a
// ';' ends the line, or at its start makes the rest of that physical line a comment.
bool nextIniLine(QByteArrayView data, qsizetype *pos, IniLine *line)
{
    const qsizetype size = data.size();
    qsizetype start = *pos;
    while (start < size && isIniSpace(data.at(start)))
        ++start;
    qsizetype equals = -1;
    bool quoted = false;
    qsizetype i = start;
    while (i < size) {
        const char c = data.at(i++);
        if (c == '=') {
            if (!quoted && equals < 0)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (!quoted) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char taken = data.at(i++);
                if (i < size
                    && ((taken == '\n' && data.at(i) == '\r')
                        || (taken == '\r' && data.at(i) == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < size && isIniSpace(data.at(i)))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    *pos = i;
    line->start = start;
    line->length = i - start;
    line->equals = equals;
    return line->length > 0;
}

int iniDigit(char c, int base)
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

char iniNamedEscape(char c)
{
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

// The text QSettings makes of one value: one string, or the items of a list when an
// unquoted ',' occurs. Escapes are undone (an unknown one drops its character, a hex or
// octal one runs to 16 bits), quotes vanish, unquoted blanks around items go, and the
// bytes in between are decoded as UTF-8 by one decoder for the whole value.
QStringList iniValueTexts(QByteArrayView value)
{
    const qsizetype size = value.size();
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    QStringList items;
    QString text;
    bool isList = false;
    bool inQuotes = false;
    bool isQuoted = false;
    qsizetype i = 0;
    qsizetype keepFrom = 0; // blanks before here stay
    const auto skipBlanks = [&] {
        while (i < size && (value.at(i) == ' ' || value.at(i) == '\t'))
            ++i;
        keepFrom = text.size();
    };
    const auto chopBlanks = [&] {
        while (text.size() > keepFrom && (text.back() == u' ' || text.back() == u'\t'))
            text.chop(1);
    };
    // Appends the code of the digits from i on; false when they end the value, which then
    // keeps its trailing blanks.
    const auto numericEscape = [&](int base, char16_t code) {
        for (int digit; i < size && (digit = iniDigit(value.at(i), base)) >= 0; ++i)
            code = char16_t(code * base + digit);
        text += QChar(code);
        keepFrom = text.size();
        return i < size;
    };

    skipBlanks();
    bool chop = true;
    while (i < size) {
        const char c = value.at(i);
        if (c == '\\') {
            if (++i >= size) {
                chop = false;
                break;
            }
            const char escaped = value.at(i++);
            if (const char named = iniNamedEscape(escaped)) {
                text += QLatin1Char(named);
            } else if (escaped == 'x') {
                if (i >= size) {
                    chop = false;
                    break;
                }
                if (iniDigit(value.at(i), 16) >= 0 && !numericEscape(16, 0)) {
                    chop = false;
                    break;
                }
            } else if (iniDigit(escaped, 8) >= 0) {
                if (!numericEscape(8, char16_t(escaped - '0'))) {
                    chop = false;
                    break;
                }
            } else if (escaped == '\n' || escaped == '\r') {
                if (i < size && (value.at(i) == '\n' || value.at(i) == '\r')
                    && value.at(i) != escaped)
                    ++i;
            }
            keepFrom = text.size();
        } else if (c == '"') {
            ++i;
            isQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!isQuoted)
                chopBlanks();
            isList = true;
            items.append(text);
            text.clear();
            isQuoted = false;
            ++i;
            skipBlanks();
        } else {
            qsizetype j = i + 1;
            while (j < size && value.at(j) != '\\' && value.at(j) != '"' && value.at(j) != ',')
                ++j;
            text += fromUtf8(value.sliced(i, j - i));
            i = j;
        }
    }
    if (chop && !isQuoted)
        chopBlanks();
    if (!isList)
        return {text};
    items.append(text);
    return items;
}

// QSettings turns a value "@Variant(...)" or "@DateTime(...)" into any streamable Qt type,
// with sizes (and image data) taken from the file: a crafted file can make it allocate
// gigabytes or decode images. This program writes plain values only (a leading "@" is
// stored as "@@"), so a file that holds such a value was not written by it and is not
// opened.
bool isStreamedValue(const QString &text)
{
    return text.startsWith(QLatin1String("@Variant("))
        || text.startsWith(QLatin1String("@DateTime("));
}

} // namespace

bool SettingsFileGuard::holdsSerializedValue(const QString &path, StreamedValueCheck accepted)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QByteArrayView data(bytes);
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    // Section by section QSettings cuts the lines where this whole-file pass does: a
    // section's text begins and ends where lines of the whole file do.
    qsizetype pos = 0;
    IniLine line;
    while (nextIniLine(data, &pos, &line)) {
        if (line.equals < 0 || data.at(line.start) == '[')
            continue;
        const qsizetype valueStart = line.equals + 1;
        const QStringList texts
            = iniValueTexts(data.sliced(valueStart, line.start + line.length - valueStart));
        for (const QString &text : texts) {
            if (isStreamedValue(text) && !(accepted && accepted(text)))
                return true;
        }
    }
    return false;
}

bool SettingsFileGuard::isUsableFile(const QString &path, StreamedValueCheck accepted)
{
    if (!isOwnFile(path))
        return false;
    if (holdsSerializedValue(path, accepted)) {
        warnIgnored(path, "(holds a serialized value, which this program never writes)");
        return false;
    }
    return true;
}

// QSettings replaces a file atomically and gives the new copy the permissions of the file
// it replaces, but makes new files (and their folder) with the umask's default. Creating
// the file empty and owner-only first means no version of it is ever readable by others.
bool SettingsFileGuard::makeOwnerOnlyFileIfMissing(const QString &path, bool *created)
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
void SettingsFileGuard::finishWrite(const QString &path, bool written, bool created)
{
    if (written) {
        QFile::setPermissions(path, PrivateFolder::kFilePermissions);
        return;
    }
    QOV_LOG_WARN << "user defaults not written:" << path;
    if (created && QFileInfo(path).size() == 0)
        QFile::remove(path);
}
