/*
 * Builds the dialog filters and the suffix test from what a subclass supplies, its name and its
 * extension list.
 */
#include "Feature/Import/BaseImporter.h"

#include <QCoreApplication>
#include <QFileInfo>

BaseImporter::~BaseImporter() = default;

QStringList BaseImporter::nameFilters() const
{
    QStringList filters;
    for (const QString &extension : supportedExtensions())
        filters.append(QStringLiteral("*.%1").arg(extension));
    return filters;
}

QString BaseImporter::fileDialogFilter() const
{
    return QCoreApplication::translate("BaseImporter", "%1 (%2);;所有文件 (*)")
        .arg(formatName(), nameFilters().join(QLatin1Char(' ')));
}

bool BaseImporter::checkIfExtensionSupported(const QString &path) const
{
    // "Song.MID" gives "mid"; a name without a dot gives an empty suffix and is refused below.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return !suffix.isEmpty() && supportedExtensions().contains(suffix);
}
