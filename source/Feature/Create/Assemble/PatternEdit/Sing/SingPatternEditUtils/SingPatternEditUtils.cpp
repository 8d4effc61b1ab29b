#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

#include <algorithm>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigTextDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsSynthParamDataModel.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"

namespace SingPatternEditUtils {

namespace {

const QString kTenuto = QStringLiteral("-");
constexpr double kDefaultConsonantMaxLength = 3.0;
constexpr double kConsonantMinLength = 0.0058;

bool notePrecedes(int posA, const QString &lyricA, int posB, const QString &lyricB)
{
    if (posA != posB)
        return posA < posB;
    return lyricA != kTenuto && lyricB == kTenuto;
}

// The fast search: the first element at the note's pos, then the equal-pos run.
SingNoteList::const_iterator _findNoteItInSortedListWorker(SingNoteList::const_iterator first,
    SingNoteList::const_iterator end, const std::shared_ptr<SingNote> &note, bool &found)
{
    found = false;
    auto result = std::lower_bound(first, end, note->pos(),
        [](const std::shared_ptr<SingNote> &element, int pos) { return element->pos() < pos; });
    A_ASSERT(result != end);
    for (; result != end && (*result)->pos() == note->pos(); ++result) {
        if (*result == note) {
            found = true;
            return result;
        }
    }
    return end;
}

} // namespace

bool singNoteSharedPtrSortPred(
    const std::shared_ptr<SingNote> &a, const std::shared_ptr<SingNote> &b)
{
    return notePrecedes(a->pos(), a->lyric(), b->pos(), b->lyric());
}

bool singNoteInfoSharedPtrSortPredSharedPtr(
    const std::shared_ptr<SingNoteInfo> &a, const std::shared_ptr<SingNoteInfo> &b)
{
    return notePrecedes(a->pos, a->lyric, b->pos, b->lyric);
}

SingNoteList::const_iterator _findNoteItInSortedListImpl(SingNoteList::const_iterator first,
    SingNoteList::const_iterator end, const std::shared_ptr<SingNote> &note)
{
    if (!note)
        return end;
    bool found = false;
    const auto fast = _findNoteItInSortedListWorker(first, end, note, found);
    if (found)
        return fast;
    QOV_LOG_CRITICAL << "_findNoteItInSortedListWorker failed!! Fallback to normal find";
    const auto result = std::find(first, end, note);
    if (result != end)
        QOV_LOG_CRITICAL << "..but normal find succeed!";
    else
        QOV_LOG_CRITICAL << "..and even normal find failed!";
    // The list was out of order (or lacks the note): report it even when found.
    qov_assert_online("*result == note", __FILE__, __LINE__);
    return result;
}

QList<int> calculateCPos(const QList<int> &lengths, int end)
{
    QList<int> result(lengths.size(), 0);
    int start = end;
    for (qsizetype i = lengths.size() - 1; i >= 0; --i) {
        start -= lengths.at(i);
        result[i] = start;
    }
    return result;
}

QList<int> calculateCLen(const QList<int> &positions, int end)
{
    QList<int> lengths(positions.size(), 0);
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const int next = i + 1 < positions.size() ? positions.at(i + 1) : end;
        lengths[i] = next - positions.at(i);
    }
    return lengths;
}

QList<int> doRoundConsonants(double maxLength, double minLength, const QList<int> &lengths,
    int endTick, const std::function<double(int)> &tickToTime,
    const std::function<int(double)> &timeToTick)
{
    if (lengths.isEmpty())
        return {};
    const QList<int> positions = calculateCPos(lengths, endTick);
    const qsizetype n = positions.size();
    QList<double> times(n, 0.0);
    for (qsizetype i = 0; i < n; ++i)
        times[i] = tickToTime(positions.at(i));

    // Durations are measured on the unshifted times; the shift accumulates from the end.
    QList<double> shifts(n + 1, 0.0);
    for (qsizetype i = n - 1; i >= 0; --i) {
        const double next = i == n - 1 ? tickToTime(endTick) : times.at(i + 1);
        const double d = next - times.at(i);
        double excess = 0.0;
        if (d > maxLength)
            excess = d - maxLength;
        else if (d < minLength)
            excess = d - minLength;
        shifts[i] = excess + shifts.at(i + 1);
    }

    QList<int> newPositions(n, 0);
    for (qsizetype i = 0; i < n; ++i)
        newPositions[i] = timeToTick(times.at(i) + shifts.at(i));
    return calculateCLen(newPositions, endTick);
}

namespace SVSClientConfigs {

double noteMinPitch()
{
    return 40;
}

double noteMaxPitch()
{
    return 90;
}

double vowelMinLength()
{
    // The client configuration may override this with "vowel_min_len"; that service does
    // not exist yet, so the built-in value stands.
    return 0.01;
}

double consonantMaxLength()
{
    const ClientSetUpDataModel *model = ClientSetUpPlugin::instance()->dataModel();
    const CSSvsConfigDataModel *svs = model ? model->svsConfig() : nullptr;
    const CSSvsConfigTextDataModel *text = svs ? svs->text() : nullptr;
    const CSSvsSynthParamDataModel *params = text ? text->synthParam() : nullptr;
    if (!params)
        return kDefaultConsonantMaxLength;
    const double value = params->consonantMaxLen();
    // A maximum below the minimum would push every consonant both ways at once.
    if (!std::isfinite(value) || value < kConsonantMinLength) {
        QOV_LOG_WARN << "unusable maximum consonant length" << value << "; using"
                     << kDefaultConsonantMaxLength;
        return kDefaultConsonantMaxLength;
    }
    return value;
}

double consonantMinLength()
{
    return kConsonantMinLength;
}

} // namespace SVSClientConfigs

} // namespace SingPatternEditUtils
