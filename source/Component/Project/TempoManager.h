#pragma once

#include <QList>

#include <memory>

#include "Component/Project/TempoInfo.h"

// The tempo map: points sorted by tick, the first at tick 0, each with a tempo that holds
// until the next point or ramps linearly (in ticks) into it. Converts ticks (480 per
// quarter) to seconds and back; conversions take and return unrounded doubles.
// Copying a map shares its point objects; build an independent map from tempoInfo().
// Tempos must be positive and finite: points with other tempos are refused.
// GUI thread only (any thread for a map that no other thread touches).
class TempoManager
{
public:
    class Tempo
    {
    public:
        // A null record gives a point with tempo 0, which maps refuse.
        explicit Tempo(const std::shared_ptr<TempoInfo> &info);

        int pos() const { return m_pos; }
        double bpm() const { return m_bpm; }
        bool isLerp() const { return m_isLerp; }
        // Seconds at which the point starts.
        double time() const { return m_time; }
        // Ticks per second at this point.
        double coefficient() const { return m_coefficient; }

        // Refuses (false, unchanged) a tempo that is not positive and finite.
        bool setBpm(double bpm);
        void setLerp(bool isLerp) { m_isLerp = isLerp; }
        void setPos(int pos) { m_pos = pos; }
        void setTime(double time) { m_time = time; }
        void calculateCoe();

        std::shared_ptr<TempoInfo> info() const;

    private:
        int m_pos = 0;
        double m_bpm = 0.0;
        bool m_isLerp = false;
        double m_time = 0.0;
        double m_coefficient = 0.0;
    };

    static bool isValidBpm(double bpm);

    TempoManager() = default;
    // Filled by setTempoInfo.
    explicit TempoManager(const QList<std::shared_ptr<TempoInfo>> &infos);

    // Removes every point, then adds the records in tick order (a stable sort, so of two
    // records at one tick the later wins). The first lands at tick 0. Records with an
    // unusable tempo are skipped with a warning.
    void setTempoInfo(const QList<std::shared_ptr<TempoInfo>> &infos);
    void clearTempos();
    QList<std::shared_ptr<TempoInfo>> tempoInfo() const;
    const QList<std::shared_ptr<Tempo>> &tempos() const { return m_tempos; }
    int tempoCount() const;

    // Null outside 0 .. count - 1.
    std::shared_ptr<Tempo> getTempo(int index) const;
    // The index must be valid.
    int getTempoPos(int index) const;
    double getBpm(int index) const;
    bool isLerp(int index) const;
    // The index of this very point object, or -1.
    int getTempoIndex(const std::shared_ptr<Tempo> &tempo) const;

    // Adds a point; one at an occupied tick replaces the point there, one at or before the
    // first point's tick replaces the first point and moves to tick 0. Returns the point's
    // index, or -1 (nothing added) for a null point or an unusable tempo.
    int addTempo(const std::shared_ptr<TempoInfo> &info);
    int addTempo(const std::shared_ptr<Tempo> &tempo);
    // Removes and returns the point (null for an unknown index or point).
    std::shared_ptr<Tempo> deleteTempo(int index);
    std::shared_ptr<Tempo> deleteTempo(const std::shared_ptr<Tempo> &tempo);
    // False, and nothing changes, for an unknown point or an unusable tempo.
    bool setBpm(int index, double bpm);
    bool setBpm(const std::shared_ptr<Tempo> &tempo, double bpm);
    bool setLerp(int index, bool isLerp);
    bool setLerp(const std::shared_ptr<Tempo> &tempo, bool isLerp);
    // Recomputes the start times from index max(first, 1) on.
    void correctTime(int first);

    // Ticks (fractions allowed) to seconds; negative ticks extend the first tempo backwards.
    double pos2Time(double pos) const;
    // Seconds to ticks, unrounded.
    double time2Pos(double time) const;
    double bpmAtPos(int pos) const;
    // The point governing the tick (orBefore) or only one lying exactly at it; -1 for none.
    int tempoIndexAtPos(int pos, bool orBefore) const;
    // The first point after the tick; the point count when there is none.
    int tempoIndexAfterPos(int pos) const;
    bool hasKeyTempoAtPos(int pos) const;

private:
    // Index of the last point whose tick is at most pos, -1 when none.
    int lastIndexAtOrBefore(double pos) const;
    bool segmentRamps(int index) const;
    QString contentString() const;

    QList<std::shared_ptr<Tempo>> m_tempos;
};
