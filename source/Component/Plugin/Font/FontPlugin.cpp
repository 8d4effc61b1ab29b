#include "Component/Plugin/Font/FontPlugin.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"

namespace {

struct FontVariant
{
    const char *family; // the name the interface uses
    const char *fileName;
    const char *sourceFamily; // the family of the file that stands in for it
};

// UI and AUI, simplified Chinese and Japanese, bold and regular; in this order.
constexpr FontVariant kFontVariants[] = {
    {"Sarasa UI SC", "NotoSansCJK-Bold.ttc", "Noto Sans CJK SC"},
    {"Sarasa UI SC", "NotoSansCJK-Regular.ttc", "Noto Sans CJK SC"},
    {"Sarasa UI J", "NotoSansCJK-Bold.ttc", "Noto Sans CJK JP"},
    {"Sarasa UI J", "NotoSansCJK-Regular.ttc", "Noto Sans CJK JP"},
    {"Sarasa AUI SC", "NotoSansCJK-Bold.ttc", "Noto Sans CJK SC"},
    {"Sarasa AUI SC", "NotoSansCJK-Regular.ttc", "Noto Sans CJK SC"},
    {"Sarasa AUI J", "NotoSansCJK-Bold.ttc", "Noto Sans CJK JP"},
    {"Sarasa AUI J", "NotoSansCJK-Regular.ttc", "Noto Sans CJK JP"},
};

} // namespace

FontPlugin *FontPlugin::instance()
{
    return singletonInstance<FontPlugin>();
}

FontPlugin::FontPlugin(QObject *parent)
    : QObject(parent)
{ }

QString FontPlugin::fontFolderPath()
{
    return QStringLiteral("/usr/share/fonts/opentype/noto");
}

bool FontPlugin::loadFontResource()
{
    return loadFontResource(fontFolderPath());
}

bool FontPlugin::loadFontResource(const QString &fontFolder)
{
    const QDir folder(fontFolder);
    // The system's own folder is known to fontconfig already: when the system's database
    // holds a file's family, adding the file again would only parse every face of the
    // collection once more (the largest part of the start-up's font time).
    const bool systemFolder = folder == QDir(fontFolderPath());
    const QStringList systemFamilies = systemFolder ? QFontDatabase::families() : QStringList();
    bool result = true;
    for (const FontVariant &variant : kFontVariants) {
        const QString path = folder.absoluteFilePath(QString::fromLatin1(variant.fileName));
        if (!QFileInfo(path).isFile()) {
            QOV_LOG_CRITICAL << "failed due to missing font resource. path:" << path;
            result = false;
            continue;
        }
        const QString systemFamily = QString::fromLatin1(variant.sourceFamily);
        if (systemFamilies.contains(systemFamily)) {
            QOV_LOG_INFO << "Loaded" << path << "from the system's fonts, family:" << systemFamily;
            QFont::insertSubstitution(QString::fromLatin1(variant.family), systemFamily);
            continue;
        }
        int id = m_fontIds.value(path, -1);
        if (id < 0) {
            id = QFontDatabase::addApplicationFont(path);
            if (id < 0) {
                QOV_LOG_CRITICAL << "failed. addApplicationFont() returning invalid id. path: "
                                 << path;
                result = false;
                continue;
            }
            m_fontIds.insert(path, id);
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        QOV_LOG_INFO << "Loaded" << path << ", "
                     << "families:" << families;
        const QString sourceFamily = QString::fromLatin1(variant.sourceFamily);
        if (!families.contains(sourceFamily)) {
            QOV_LOG_CRITICAL << "failed. font file lacks the family" << sourceFamily
                             << "path:" << path;
            result = false;
            continue;
        }
        // Duplicates are ignored by Qt, so the bold and regular rows may both insert it.
        QFont::insertSubstitution(QString::fromLatin1(variant.family), sourceFamily);
    }
    return result;
}
