#pragma once

#include <QJsonObject>
#include <QList>

// The frame-sampled curves of a piece document: values at start time + i x hop time
// (seconds). Plain values; any thread.

// An inclusive range of frame indexes of a user curve.
struct IntervalStruct
{
    int startIndex = 0;
    int endIndex = 0;
};

// The members every curve has; read from "start_time", "hop_time" and "values", each
// through a variant conversion to single precision (a numeric string reads as its number).
class PieceCurve
{
public:
    PieceCurve() = default;
    explicit PieceCurve(const QJsonObject &object);

    double getStartTime() const { return m_startTime; }
    void setStartTime(double startTimeSec) { m_startTime = startTimeSec; }
    float getHopTime() const { return m_hopTime; }
    void setHopTime(float hopTimeSec) { m_hopTime = hopTimeSec; }
    QList<float> getValues() const { return m_values; }
    void setValues(const QList<float> &values) { m_values = values; }

private:
    double m_startTime = 0.0;
    float m_hopTime = 0.0f;
    QList<float> m_values;
};

// An envelope curve.
class PieceEnvolope : public PieceCurve
{
public:
    using PieceCurve::PieceCurve;
};

// A synthesised curve; part of the format, not taken by the reader.
class PieceInfoSynth : public PieceCurve
{
public:
    using PieceCurve::PieceCurve;
};

// A user curve: only the frames inside "enable_intervals" carry data.
class PieceInfoUser : public PieceCurve
{
public:
    PieceInfoUser() = default;
    explicit PieceInfoUser(const QJsonObject &object);

    QList<IntervalStruct> getEnableIntervals() const { return m_enableIntervals; }
    void addEnableIntervals(int startIndex, int endIndex)
    {
        m_enableIntervals.append({startIndex, endIndex});
    }

private:
    QList<IntervalStruct> m_enableIntervals;
};
