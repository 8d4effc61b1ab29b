#pragma once

#include <QImage>
#include <QString>

#include <functional>

// The local copies of singer and seed pictures: the folder "image" of the per-user data
// folder, one file per picture address, never pruned here. GUI thread only.
class SingerThumbnailCache
{
public:
    // Receives the picture that was loaded (a null image when the file holds none).
    using Apply = std::function<void(const QImage &)>;

    // The cache folder, created when missing.
    static QString folderPath();
    // The MD5 of the address, a ".", then the suffix of the address's path when it is one to
    // five letters or digits, else "img": nothing of the query or of a strange suffix reaches
    // the name, so the file always stays inside the cache folder.
    static QString fileName(const QString &url);
    // fileName(url) inside folderPath().
    static QString filePath(const QString &url);

    // Pictures are shown at most a few hundred pixels wide; a larger side is no thumbnail.
    static constexpr int kMaxImageSide = 4096;

    // The picture in the file, through CappedImageReader; a null image when it holds none,
    // or one with a side beyond kMaxImageSide (refused by its header, before any pixels are
    // decoded) or more bytes than CappedImageLimits::kDefaultMaxBytes.
    static QImage readImage(const QString &path);
    // Reads a cached picture; false, and nothing applied, when the file is missing or
    // readImage gives a null image.
    static bool applyCached(const QString &path, const Apply &apply);

    // Downloads url onto path in the background and then applies readImage of it. On
    // failure it logs "<owner> download error" with the text and shows an error toast; nothing
    // is applied. owner is a string literal. The work outlives the caller: the handler keeps
    // its own copies.
    static void download(const QString &url, const QString &path, const char *owner, Apply apply);
};
