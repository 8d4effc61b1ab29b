#pragma once

#include <QObject>

#include "Component/Service/PitchAnalyse/PitchLine.h"

// The F0 estimator an analysis runs.
enum PitchAnalyseMethod
{
    DioMethod = 0,
    HarvestMethod = 1,
};

// Measures the pitch of a vocal on this machine. Keeps no state: any thread, several at once.
class PitchAnalyseService : public QObject
{
    Q_OBJECT

public:
    static PitchAnalyseService *instance();

    explicit PitchAnalyseService(QObject *parent = nullptr);

    // The pitch of count mono samples at sampleRate Hz, one value per framePeriod seconds
    // (50 to 1100 Hz). Reads the samples only; an empty or senseless buffer gives no frames.
    PitchLine analysePitch(const double *samples, int count, int sampleRate,
        PitchAnalyseMethod method, double framePeriod) const;
};
