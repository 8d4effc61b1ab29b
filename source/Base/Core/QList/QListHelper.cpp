/*
 * Stretches or shrinks a curve to a given number of steps. Both overloads share one sampling loop
 * and differ only in how they blend two neighbours.
 */
#include "Base/Core/QList/QListHelper.h"

#include "Base/Utils/Math/MathUtils.h"

namespace {

template <typename T, typename Blend>
QList<T> resample(const QList<T> &list, int count, Blend blend)
{
    const qsizetype n = list.size();
    if (n == 0)
        return {};
    QList<T> result;
    if (count <= 0) {
        result.append(list.last());
        return result;
    }
    result.reserve(count + 1);
    // Three elements and a count of 4 give a step of 0.5: positions 0, 0.5, 1 and 1.5 are blended,
    // and the last element follows.
    const double step = static_cast<double>(n - 1) / count;
    for (int i = 0; i < count; ++i) {
        const double x = step * i;
        // Both indices are held to n - 1, so a single element or a rounded-up position cannot read
        // past the end.
        const qsizetype k = qMin(static_cast<qsizetype>(x), n - 1);
        const float t = static_cast<float>(x - static_cast<double>(k));
        result.append(blend(list.at(k), list.at(qMin(k + 1, n - 1)), t));
    }
    result.append(list.last());
    return result;
}

} // namespace

QList<float> QListHelper::scale(const QList<float> &list, int count)
{
    return resample(
        list, count, [](float a, float b, float t) { return MathUtils::LineLerp(a, b, t); });
}

QList<bool> QListHelper::scale(const QList<bool> &list, int count)
{
    return resample(list, count, MathUtils::FloorLerp);
}
