#pragma once

#include <QString>

// The own folders of the result downloaders. Any thread.
namespace SVSResultFolder {

// base joined with folderName when that is one plain folder name; any other name (empty,
// ".", "..", with a separator) is replaced by its MD5, so that the folder is never base
// itself nor outside it.
QString ownFolder(const QString &base, const QString &folderName);

// The local file name of a download: the MD5 of the URL, plus the extension of the URL's
// last path segment (raw, undecoded) when it is a short run of plain letters and digits.
QString fileName(const QString &url, bool keepExtension);

} // namespace SVSResultFolder
