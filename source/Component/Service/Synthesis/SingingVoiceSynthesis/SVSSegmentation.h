#pragma once

#include <QList>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegment.h"

// The five cutting settings, seconds.
struct SVSSegmentationConfig
{
    double minPieceGap = 1.2;
    double expectedPieceLength = 18.0;
    double maxPieceLength = 18.0;
    double bigSpLength = 0.25;
    double smallSpLength = 0.125;
};

// Where a pattern's notes are cut into synthesis pieces: long silences first, then
// breaths, then shorter silences, between touching notes last. The settings are
// process-wide and not saved. GUI thread only.
class SVSSegmentation
{
public:
    static inline double MIN_PIECE_GAP = 1.2;
    static inline double EXPECTED_PIECE_LENGTH = 18.0;
    static inline double MAX_PIECE_LENGTH = 18.0;
    static inline double BIG_SP_LENGTH = 0.25;
    static inline double SMALL_SP_LENGTH = 0.125;

    // The pieces of a whole pattern, in time order.
    static QList<SVSSegment> splitSegment(const SVSSegment &segment);
    static QList<SVSSegment> splitSegmentRoughly(const SVSSegment &segment);
    static QList<SVSSegment> splitSegmentCarefully(const SVSSegment &segment);

    // A silence end of half the minimum piece gap on both sides.
    static SVSSegmentEnd defaultEnd();
    static double defaultSpLengrh();

    static SVSSegmentationConfig getConfig();
    static void setConfig(const SVSSegmentationConfig &config);
};
