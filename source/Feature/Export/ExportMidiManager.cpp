/*
 * Holds a guarded pointer to the arrangement state registered last; each registration replaces the
 * one before, and null clears it.
 */
#include "Feature/Export/ExportMidiManager.h"

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

ExportMidiManager *ExportMidiManager::instance()
{
    return singletonInstance<ExportMidiManager>();
}

ExportMidiManager::ExportMidiManager(QObject *parent)
    : QObject(parent)
{ }

ExportMidiManager::~ExportMidiManager() = default;

void ExportMidiManager::registerTrackViewState(TrackViewState *state)
{
    m_trackViewState = state;
}

TrackViewState *ExportMidiManager::trackViewState() const
{
    // Null also before the first registration.
    return m_trackViewState.data();
}
