#pragma once

// The live project is a singleton every test of an executable shares: a test that builds its
// own arrangement takes the previous content out first and puts it back afterwards.

#include <QList>

#include <memory>

class BaseTrack;
class TempoInfo;

class ProjectStash
{
public:
    ProjectStash() = default;
    ProjectStash(const ProjectStash &) = delete;
    ProjectStash &operator=(const ProjectStash &) = delete;
    // Puts back what is still taken out.
    ~ProjectStash();

    // Leaves the live project without tracks, at one tempo of bpm from tick 0, durationTicks
    // long; keeps its tracks, tempos and duration.
    void takeOut(double bpm, int durationTicks);
    // Deletes the test's tracks and puts back what takeOut kept; nothing when nothing is kept.
    void putBack();

private:
    bool m_taken = false;
    QList<std::shared_ptr<BaseTrack>> m_tracks;
    QList<std::shared_ptr<TempoInfo>> m_tempos;
    int m_duration = 0;
};
