#include "Feature/Login/Dialogs/UserInfoConfirm/internal/SquaredAvatar.h"

#include <QFile>
#include <QPixmap>
#include <QTemporaryFile>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QPixmap/QPixmapHelper.h"

namespace SquaredAvatar {

QString save(const QString &sourcePath, const QString &folder, qint64 stampSecs)
{
    const QPixmap square = QPixmapHelper::pixmapToSquare(sourcePath);
    if (square.isNull())
        return {};
    // The random part keeps two picks within a second apart and lets nobody prepare the
    // name; QTemporaryFile creates with O_EXCL and owner-only permissions.
    QTemporaryFile file(
        PathHelper::appendComponent(folder, QStringLiteral("%1_t_XXXXXX.png").arg(stampSecs)));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString path = file.fileName();
    const bool written = file.setPermissions(PrivateFolder::kFilePermissions)
        && square.save(&file, "PNG") && file.flush();
    file.close();
    if (!written) {
        QFile::remove(path);
        return {};
    }
    return path;
}

} // namespace SquaredAvatar
