/*
 * Derives local folder and file names from text that comes from elsewhere, such as a URL. A name
 * or extension is used as it stands only when it passes a check of its characters; otherwise a
 * folder name is replaced by its hash and an extension is left out.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSResultFolder.h"

#include <QUrl>

#include "Base/Core/Path/PathHelper.h"
#include "Base/Utils/Crypto/CryptoUtils.h"

namespace {

// Only ASCII letters and digits count, so a percent sign from an encoded path segment is refused,
// as are empty text and text beyond maxLength.
bool isPlain(const QString &text, int maxLength)
{
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (const QChar c : text) {
        if (!(c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    return true;
}

} // namespace

// Both kinds of slash are tested whatever the platform, as is a NUL character.
QString SVSResultFolder::ownFolder(const QString &base, const QString &folderName)
{
    const bool plain = !folderName.isEmpty() && folderName != QLatin1String(".")
        && folderName != QLatin1String("..") && !folderName.contains(QLatin1Char('/'))
        && !folderName.contains(QLatin1Char('\\')) && !folderName.contains(QChar(0));
    return PathHelper::appendComponent(
        base, plain ? folderName : CryptoUtils::qtStringMd5(folderName));
}

QString SVSResultFolder::fileName(const QString &url, bool keepExtension)
{
    QString name = CryptoUtils::qtStringMd5(url);
    if (!keepExtension)
        return name;
    // The raw path: a decoded segment could carry separators or "..".
    const QString path = QUrl(url, QUrl::TolerantMode).path(QUrl::FullyEncoded);
    const QString last = path.section(QLatin1Char('/'), -1);
    const int dot = last.lastIndexOf(QLatin1Char('.'));
    // Only the text after the last dot counts: "take.tar.GZ" adds ".gz", while "take." and a
    // segment without a dot add nothing.
    if (dot >= 0) {
        const QString extension = last.mid(dot + 1);
        if (isPlain(extension, 5))
            name += QLatin1Char('.') + extension.toLower();
    }
    return name;
}
