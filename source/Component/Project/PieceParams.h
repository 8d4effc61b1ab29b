#pragma once

#include <QList>
#include <QPair>

#include "Component/Project/PieceCurves.h"

// The curve families of a piece document ("piece_params"). Plain values; any thread.

// One family of a synthesis parameter: envelope, synthesised and user curve.
class PieceParamCurves
{
public:
    PieceEnvolope getEnvolope() const { return m_envolope; }
    void setEnvolope(const PieceEnvolope &envolope) { m_envolope = envolope; }
    PieceInfoSynth getSynth() const { return m_synth; }
    void setSynth(const PieceInfoSynth &synth) { m_synth = synth; }
    PieceInfoUser getUser() const { return m_user; }
    void setUser(const PieceInfoUser &user) { m_user = user; }

private:
    PieceEnvolope m_envolope;
    PieceInfoSynth m_synth;
    PieceInfoUser m_user;
};

class PieceAir : public PieceParamCurves
{
};
class PieceEnergy : public PieceParamCurves
{
};
class PieceTension : public PieceParamCurves
{
};
class PieceFalsetto : public PieceParamCurves
{
};

// Pitch: synthesised curve, the user's absolute pitch (semitones) and a delta curve.
class PiecePitch
{
public:
    PieceInfoSynth getSynth() const { return m_synth; }
    void setSynth(const PieceInfoSynth &synth) { m_synth = synth; }
    PieceInfoUser getUser() const { return m_user; }
    void setUser(const PieceInfoUser &user) { m_user = user; }
    PieceInfoUser getDelta() const { return m_delta; }
    void setDelta(const PieceInfoUser &delta) { m_delta = delta; }

private:
    PieceInfoSynth m_synth;
    PieceInfoUser m_user;
    PieceInfoUser m_delta;
};

using PiecePoints = QList<QPair<double, double>>;

class PieceParams
{
public:
    PiecePitch getPitch() const { return m_pitch; }
    void setPiecePitch(const PiecePitch &pitch) { m_pitch = pitch; }
    PieceEnergy getEnergy() const { return m_energy; }
    void setEnergy(const PieceEnergy &energy) { m_energy = energy; }
    PieceTension getTension() const { return m_tension; }
    void setTension(const PieceTension &tension) { m_tension = tension; }
    PieceAir getAir() const { return m_air; }
    void setAir(const PieceAir &air) { m_air = air; }
    PieceFalsetto getFalsetto() const { return m_falsetto; }
    void setFalsetto(const PieceFalsetto &falsetto) { m_falsetto = falsetto; }
    PieceEnvolope getGen_envolope() const { return m_genEnvolope; }
    void setGen_envolope(const PieceEnvolope &genEnvolope) { m_genEnvolope = genEnvolope; }

    // (start + i x hop, values[i]) per value, the time in single precision.
    static PiecePoints convertToPair(
        float startTimeSec, float hopTimeSec, const QList<float> &values);
    // One point list per interval, in interval order, of its frames startIndex ..
    // endIndex; the interval is clipped to the frames there are, and an interval left
    // empty gives an empty list.
    static QList<PiecePoints> convertToPair(float startTimeSec, float hopTimeSec,
        const QList<float> &values, QList<IntervalStruct> intervals);

private:
    PiecePitch m_pitch;
    PieceEnergy m_energy;
    PieceTension m_tension;
    PieceAir m_air;
    PieceFalsetto m_falsetto;
    PieceEnvolope m_genEnvolope;
};
