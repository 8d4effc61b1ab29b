#pragma once

#include <QList>
#include <QString>

// The beat analysis of an audio pattern: beat times in seconds measured from offset,
// offset (seconds from the pattern start to the analysed range), the range's length and
// the detected scale ranges. Any thread.
struct BeatAnalyseData
{
    struct ScaleRange
    {
        ScaleRange() = default;
        ScaleRange(double begin, double end, const QString &scale)
            : begin(begin)
            , end(end)
            , scale(scale)
        { }

        // Equal texts and fuzzily equal begins and ends.
        bool operator==(const ScaleRange &other) const;
        bool operator!=(const ScaleRange &other) const { return !(*this == other); }

        double begin = 0.0;
        double end = 0.0;
        QString scale;
    };

    // Beat times bit for bit and scale ranges; offset and length take no part.
    bool operator==(const BeatAnalyseData &other) const;
    bool operator!=(const BeatAnalyseData &other) const { return !(*this == other); }
    // No beat times and no scales.
    bool isEmpty() const;
    void clear();

    QList<double> beatTimes;
    double offset = 0.0;
    double length = 0.0;
    QList<ScaleRange> scales;
};
