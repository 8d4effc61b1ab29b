#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class QMimeData;

// One seed of a copied recipe: weights as whole percentages 0..100.
struct RecipeSeedRecord
{
    qint64 code = 0;
    int timbre = 0;
    int style = 0;
    bool link = false;

    bool operator==(const RecipeSeedRecord &other) const
    {
        return code == other.code && timbre == other.timbre && style == other.style
            && link == other.link;
    }
};

// The seed list of a copy, and the router of the mix it was copied from.
struct RecipeSeedListPayload
{
    QList<RecipeSeedRecord> seeds;
    qint64 routerId = -1;

    bool operator==(const RecipeSeedListPayload &other) const
    {
        return seeds == other.seeds && routerId == other.routerId;
    }
};

// The clipboard and drag payloads of the seed area, in QDataStream's default (big-endian)
// layout. The seed list: the count as a QString of decimal digits, per seed the code
// (qint64), timbre and style percentages (qint32) and the link (one byte), then the router id
// (qint64). Clipboards and drops come from outside the process too, so the readers take only
// the exact shape and refuse the rest whole. Any thread.
namespace RecipeSeedMimeData {

inline constexpr char kRecipeSeedFormat[] = "application/x-qovstudio-recipeseedinfo";
inline constexpr char kSelectedSeedsFormat[] = "application/x-qovstudio-selectedrecipeseedsinfo";
inline constexpr char kLeftVoiceMixFormat[] = "application/x-qovstudio-recipeleftvoicemixinfo";
inline constexpr char kLeftTimbreFormat[] = "application/x-qovstudio-recipelefttimbreinfo";
inline constexpr char kLeftStyleFormat[] = "application/x-qovstudio-recipeleftstyleinfo";

// More seeds than any mix holds; a larger count is refused before anything is read.
inline constexpr int kMaxSeedCount = 1000;

QByteArray writeSeedList(const RecipeSeedListPayload &payload);
// Empty for anything but one whole list: a count that is no number, negative or over
// kMaxSeedCount, more seeds than bytes, short or trailing data, a percentage outside 0..100.
std::optional<RecipeSeedListPayload> readSeedList(const QByteArray &data);
// Empty for null data, data without the format, or a list that does not read.
std::optional<RecipeSeedListPayload> readSeedList(const QMimeData *mimeData, const char *format);

// A seed dragged inside the seed area: its code as a qint64.
QByteArray writeRecipeSeed(qint64 code);
// Empty for anything but exactly eight bytes.
std::optional<qint64> readRecipeSeed(const QByteArray &data);

} // namespace RecipeSeedMimeData
