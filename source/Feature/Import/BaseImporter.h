#pragma once

#include <QString>
#include <QStringList>

// The root of the importers: a format's name, its file extensions and the open dialog's
// filter made of them. Importers keep no state. GUI thread only (names are translated).
class BaseImporter
{
public:
    virtual ~BaseImporter();

    virtual QString formatName() const = 0;
    // Lower case, without dot.
    virtual QStringList supportedExtensions() const = 0;

    // "*.ext" per extension, in extension order.
    QStringList nameFilters() const;
    // "<name> (*.a *.b);;所有文件 (*)".
    QString fileDialogFilter() const;
    // The path's suffix (after the last dot of the file name), lower-cased, is one of the
    // extensions.
    bool checkIfExtensionSupported(const QString &path) const;
};
