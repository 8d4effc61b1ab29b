// The singer library's drag and clipboard payloads, read the way their drop targets and pastes
// read them: a singer dragged from the list, a voice seed dragged from the seed list, a seed
// dragged inside the seed area, and the seed lists of copied seeds and recipes. Every input goes
// to every reader; a seed list that reads is also pasted into a seed area, whose requests must
// name seeds where the commands will find them.
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>

#include <memory>

#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/SingerComposition.h"
#include "Component/Project/Singer/SingerDragPayload.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerIdMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedsContentWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedMimeData.h"
#include "support/FuzzSupport.h"

namespace {

constexpr long long kRouter = 7;

// A seed area showing seeds 1, 2 and 3 of a mix that also holds 4, which the registry does not
// know (so shown positions and the mix's own differ).
struct PasteTarget
{
    PasteTarget()
    {
        for (long long code : {1, 2, 3, 4, 5})
            SingerSeed::singerSeeds.insert(code,
                std::make_shared<SingerSeed>(code, QStringLiteral("s"), QList<QString>(),
                    QSet<LanguageNS::Language>(), true, true));
        track = std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>("#B17EF3", SingerMixInfo()));
        for (long long code : {1, 4, 2, 3})
            track->singer().composition().insert(code, SingerComposition({code, 0.5, 0.5, false}));
        track->singer().setRouterId(kRouter);
        SingerSeed::singerSeeds.remove(4);
        area.setSingerMixRecipe(track);
        QObject::connect(&area, &RecipeSeedsContentWidget::recipeSeedAddAndDelete, &area,
            [this](const QList<SingerSeedItem> &adds, const QList<SingerSeedItem> &dels, bool,
                long long, long long) { check(adds, dels); });
        QObject::connect(&area, &RecipeSeedsContentWidget::recipeSeedCompChangedAndAdd, &area,
            [this](const QList<SingerCompositionInfo> &from, const QList<SingerCompositionInfo> &to,
                const QList<SingerSeedItem> &adds) {
                QOV_FUZZ_CHECK(from.size() == to.size());
                for (const SingerCompositionInfo &record : to)
                    QOV_FUZZ_CHECK(record.timbre >= 0 && record.timbre <= 1 && record.style >= 0
                        && record.style <= 1);
                check(adds, {});
            });
    }

    // Deletions name the seed at their position; additions fit the order they go into.
    void check(const QList<SingerSeedItem> &adds, const QList<SingerSeedItem> &dels) const
    {
        QList<long long> order = track->singer().getComposition().keys();
        for (const auto &[position, record] : dels) {
            QOV_FUZZ_CHECK(position >= 0 && position < order.size());
            QOV_FUZZ_CHECK(order.at(position) == record.code);
            order.removeAt(position);
        }
        for (const auto &[position, record] : adds) {
            QOV_FUZZ_CHECK(position >= 0 && position <= order.size());
            QOV_FUZZ_CHECK(
                record.timbre >= 0 && record.timbre <= 1 && record.style >= 0 && record.style <= 1);
            if (!order.contains(record.code))
                order.insert(position, record.code);
        }
    }

    void paste(const char *format, const QByteArray &bytes)
    {
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(format), bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
        area.pasteSeeds();
        area.handleRecipeLeftPasted();
    }

    std::shared_ptr<SingTrack> track;
    RecipeSeedsContentWidget area;
};

void checkSingerId(const QByteArray &bytes)
{
    const std::optional<SingerIndex> index = SingerIdMimeData::decode(bytes);
    QOV_FUZZ_CHECK(index == SingerDragPayload::read(bytes));
    QMimeData mime;
    mime.setData(SingerIdMimeData::mimeFormat(), bytes);
    QOV_FUZZ_CHECK(SingerIdMimeData::decode(&mime) == index);
    if (index)
        QOV_FUZZ_CHECK(SingerIdMimeData::encode(*index) == bytes);
}

void checkVoiceSeed(const QByteArray &bytes)
{
    const std::optional<VoiceSeedPayload> payload = readVoiceSeedPayload(bytes);
    QOV_FUZZ_CHECK(payload.has_value() == (bytes.size() == kVoiceSeedPayloadSize));
    QMimeData mime;
    mime.setData(QString::fromLatin1(kVoiceSeedMimeFormat), bytes);
    QOV_FUZZ_CHECK(readVoiceSeedPayload(&mime) == payload);
    if (payload)
        QOV_FUZZ_CHECK(writeVoiceSeedPayload(payload->seedCode, payload->routerId) == bytes);

    const std::optional<qint64> seed = RecipeSeedMimeData::readRecipeSeed(bytes);
    QOV_FUZZ_CHECK(seed.has_value() == (bytes.size() == 8));
    if (seed)
        QOV_FUZZ_CHECK(RecipeSeedMimeData::writeRecipeSeed(*seed) == bytes);
}

void checkSeedList(const QByteArray &bytes)
{
    const std::optional<RecipeSeedListPayload> payload = RecipeSeedMimeData::readSeedList(bytes);
    if (!payload)
        return;
    QOV_FUZZ_CHECK(payload->seeds.size() <= RecipeSeedMimeData::kMaxSeedCount);
    for (const RecipeSeedRecord &seed : payload->seeds)
        QOV_FUZZ_CHECK(
            seed.timbre >= 0 && seed.timbre <= 100 && seed.style >= 0 && seed.style <= 100);
    // Qt's own reader takes the same list, to the last byte.
    QDataStream stream(bytes);
    QString count;
    stream >> count;
    QOV_FUZZ_CHECK(count.toInt() == payload->seeds.size());
    for (const RecipeSeedRecord &seed : payload->seeds) {
        qint64 code = 0;
        qint32 timbre = 0;
        qint32 style = 0;
        bool link = false;
        stream >> code >> timbre >> style >> link;
        QOV_FUZZ_CHECK(
            code == seed.code && timbre == seed.timbre && style == seed.style && link == seed.link);
    }
    qint64 router = 0;
    stream >> router;
    QOV_FUZZ_CHECK(stream.status() == QDataStream::Ok && stream.atEnd());
    QOV_FUZZ_CHECK(router == payload->routerId);
    QOV_FUZZ_CHECK(
        RecipeSeedMimeData::readSeedList(RecipeSeedMimeData::writeSeedList(*payload)) == payload);

    static PasteTarget target;
    for (const char *format :
        {RecipeSeedMimeData::kSelectedSeedsFormat, RecipeSeedMimeData::kLeftVoiceMixFormat,
            RecipeSeedMimeData::kLeftTimbreFormat, RecipeSeedMimeData::kLeftStyleFormat})
        target.paste(format, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    checkSingerId(bytes);
    checkVoiceSeed(bytes);
    checkSeedList(bytes);
    return 0;
}
