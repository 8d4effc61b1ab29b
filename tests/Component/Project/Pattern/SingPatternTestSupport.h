/*
 * Builds the tempo maps, patterns and parameter records that the SingPattern tests share. The
 * tempo map lives in the Project singleton, so ScopedTempoMap swaps one in for the length of a
 * test and TempoMapTest does so for each parameter value. The timeOf helpers read that same
 * singleton, so a time has to be computed while the map it is meant for is in force: under the
 * other map the same seconds can name a different tick.
 */
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <memory>
#include <string>

#include "Component/Project/DataParamInfo.h"
#include "Component/Project/MetaParamInfo.h"
#include "Component/Project/MetaRealParamInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"

namespace SingPatternTestSupport {

enum class TempoMap {
    Constant120, // 960 ticks per second
    Ramp, // 120 BPM ramping to 240 BPM over the first 3840 ticks, then 240
};

// Gives the suffix googletest appends to a parameterised test's name. It must differ per value and
// hold only characters valid in a test name.
inline std::string tempoMapName(const testing::TestParamInfo<TempoMap> &info)
{
    return info.param == TempoMap::Constant120 ? "Constant120" : "Ramp";
}

// Sets the project's tempo map for one test and puts the old one back afterwards.
class ScopedTempoMap
{
public:
    // The old list is taken in the initialiser, before the body replaces it. Taken later, it would
    // be the test's own map that the destructor puts back.
    explicit ScopedTempoMap(TempoMap map)
        : m_saved(Project::instance()->tempoInfo())
    {
        if (map == TempoMap::Constant120)
            Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        else
            Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, true),
                std::make_shared<TempoInfo>(3840, 240.0, false)});
    }
    ~ScopedTempoMap() { Project::instance()->setTempoInfo(m_saved); }
    // A copy would put the saved map back a second time, whenever the copy happened to die.
    ScopedTempoMap(const ScopedTempoMap &) = delete;
    ScopedTempoMap &operator=(const ScopedTempoMap &) = delete;

private:
    QList<std::shared_ptr<TempoInfo>> m_saved;
};

// A test fixture parameterised by tempo map.
class TempoMapTest : public testing::TestWithParam<TempoMap>
{
protected:
    // Constructed anew for each test before its body runs, so patterns and times made there
    // already see the chosen map.
    ScopedTempoMap m_tempo {GetParam()};
};

// Seconds of a global tick.
inline float timeOf(double globalTick)
{
    // Narrowing to float can move the time a hair off its tick, so callers that need a definite
    // side of a tick pass half ticks such as 99.5.
    return float(Project::instance()->pos2Time(globalTick));
}

// Global seconds of a pattern-relative tick.
inline float timeOf(const SingPattern &pattern, double tick)
{
    return float(Project::instance()->pos2Time(pattern.pos() + tick));
}

inline QList<float> timesOf(const SingPattern &pattern, const QList<double> &ticks)
{
    QList<float> times;
    for (double tick : ticks)
        times.append(timeOf(pattern, tick));
    return times;
}

inline std::shared_ptr<SingNoteInfo> noteInfo(int pos, int dur, int pitch,
    const QString &lyric = QStringLiteral("la"),
    LanguageNS::Language language = LanguageNS::Language::ENG)
{
    return std::make_shared<SingNoteInfo>(
        pos, dur, pitch, lyric, Syllable(), language, QList<int> {}, QList<int> {}, nullptr, 0);
}

inline std::shared_ptr<SingPattern> makePattern(int pos, int dur,
    const QList<std::shared_ptr<SingNoteInfo>> &notes = {},
    const ParametersInfo &parameters = ParametersInfo())
{
    // The second 0 and dur open the clip over the whole pattern.
    return std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
        QStringLiteral("p"), pos, dur, 0, dur, true, notes, parameters));
}

// Parameters holding only these anchor groups.
inline ParametersInfo anchorParameters(const QList<QList<AnchorInfo>> &anchorGroups)
{
    ParametersInfo parameters;
    parameters.anchorGroups = anchorGroups;
    return parameters;
}

inline MetaParamInfo plainRecord(int start, const QList<float> &values)
{
    return MetaParamInfo(DataParamInfo(start, values));
}

inline MetaRealParamInfo maskedRecord(
    int start, const QList<float> &values, const QList<bool> &mask)
{
    return MetaRealParamInfo(DataParamInfo(start, values), mask);
}

// n copies of value, all set.
inline MetaRealParamInfo filledRecord(int start, int n, float value)
{
    return maskedRecord(start, QList<float>(n, value), QList<bool>(n, true));
}

inline std::shared_ptr<DataParamInfo> segment(int offset, const QList<float> &values)
{
    return std::make_shared<DataParamInfo>(offset, values);
}

inline bool isNaN(float value)
{
    // NaN is the one float value that differs from itself, so an equality check against NaN could
    // not pass.
    return value != value;
}

} // namespace SingPatternTestSupport
