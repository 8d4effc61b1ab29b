/*
 * Serves saved voice mixes and the avatar table they share. Avatars are decoded on a worker after
 * prefetchHead or directly inside loadHead, but only loadHead puts them into headImages, and
 * before it runs getHead returns the empty image. A singer stores just an avatar index, so a
 * reloaded table or a new recipe shows at the next head() call.
 */
#include "Component/Project/Singer/MixSinger.h"

#include <optional>
#include <utility>

#include "Base/Core/QImage/QImageHelper.h"
#include "Base/Core/Task/Prefetch.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "Component/Project/Singer/SingerSeed.h"

IndexHash<int, QImage> MixSinger::headImages;

namespace {

constexpr int kAvatarCount = 40;

// Fills a local table and touches no shared state, which lets it run on a worker as well as inside
// loadHead.
IndexHash<int, QImage> decodeHeads()
{
    IndexHash<int, QImage> images;
    for (int index = 0; index < kAvatarCount; ++index) {
        // The number is padded to two digits: index 7 gives mixsinger_avatar_07.png.
        const QString path = QStringLiteral(
            ":/res/Feature/Create/Assemble/TrackConfig/MixSingerAvatar/mixsinger_avatar_%1.png")
                                 .arg(index, 2, 10, QLatin1Char('0'));
        // A picture that fails to load keeps its index, as a null image.
        images.insert(index, QImage(path));
    }
    return images;
}

Prefetch<IndexHash<int, QImage>> s_headPrefetch;

} // namespace

MixSinger::MixSinger(LanguageNS::Language language, const QList<QString> &labels,
    const SingerMixInfo &info, const QString &group)
    : Singer(info.name, labels, info)
    , m_language(language)
    , m_group(group)
{ }

const QImage &MixSinger::head() const
{
    return getHead(m_info.head);
}

QImage MixSinger::head(const QSize &size) const
{
    return getHead(m_info.head, size);
}

QString MixSinger::group() const
{
    return m_group;
}

LanguageNS::Language MixSinger::language() const
{
    return m_language;
}

Router MixSinger::defaultRouter() const
{
    return SingerSeed::getRouter(m_info.router);
}

void MixSinger::setMixInfo(const SingerMixInfo &info)
{
    // m_name is a separate copy made at construction, so name() and info().name can differ after
    // this.
    m_info = info;
}

std::shared_ptr<MixSinger> MixSinger::getSinger(qint64 id)
{
    // There may be no current library, in which case the result is an empty pointer.
    const MixSingerLibrary *library = MixSingerLibrary::library();
    return library ? library->getSinger(id) : nullptr;
}

void MixSinger::prefetchHead()
{
    s_headPrefetch.start(decodeHeads);
}

void MixSinger::loadHead()
{
    // Without a prefetched result the pictures are decoded here, on the calling thread. Either way
    // the whole table is replaced, so references obtained earlier from getHead must not be used
    // afterwards.
    if (std::optional<IndexHash<int, QImage>> prefetched = s_headPrefetch.take())
        headImages = std::move(*prefetched);
    else
        headImages = decodeHeads();
}

const QImage &MixSinger::getHead(int index)
{
    // An index whose picture failed to load is still found and returns its null image; the empty
    // image is only for indexes absent from the table, such as -1.
    if (const QImage *image = headImages.find(index))
        return *image;
    return QImageHelper::emptyImage();
}

QImage MixSinger::getHead(int index, const QSize &size)
{
    return QImageHelper::scaleAndClip(getHead(index), size, Qt::AlignCenter);
}

QList<int> MixSinger::allHeadId()
{
    return headImages.keys();
}
