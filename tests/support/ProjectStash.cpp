/*
 * Moves the singleton project's tracks, tempos and duration into members and later back. m_taken
 * tells whether they are held, which makes a repeated putBack do nothing.
 */
#include "support/ProjectStash.h"

#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/BaseTrack.h"

ProjectStash::~ProjectStash()
{
    putBack();
}

void ProjectStash::takeOut(double bpm, int durationTicks)
{
    // A second takeOut restores first, so what is kept is the original content and not the earlier
    // test arrangement.
    putBack();
    Project *project = Project::instance();
    // Taking index 0 each time keeps the tracks in their original order.
    while (project->trackCount() > 0)
        m_tracks.append(project->deleteTrack(0));
    m_tempos = project->tempoInfo();
    m_duration = project->duration();
    m_taken = true;
    project->setTempoInfo({std::make_shared<TempoInfo>(0, bpm, false)});
    project->setDuration(durationTicks);
}

void ProjectStash::putBack()
{
    if (!m_taken)
        return;
    m_taken = false;
    Project *project = Project::instance();
    while (project->trackCount() > 0)
        project->deleteTrack(0);
    for (const auto &track : std::as_const(m_tracks))
        project->addTrack(track);
    project->setTempoInfo(m_tempos);
    project->setDuration(m_duration);
    m_tracks.clear();
    m_tempos.clear();
}
