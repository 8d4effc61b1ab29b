#pragma once

#include <QObject>
#include <QPointer>

class TrackViewState;

// The MIDI and ufdata export of the arrangement's selection. For now it only remembers the
// arrangement state whose selection an export takes. GUI thread only.
class ExportMidiManager : public QObject
{
    Q_OBJECT

public:
    static ExportMidiManager *instance();

    explicit ExportMidiManager(QObject *parent = nullptr);
    ~ExportMidiManager() override;

    // Guarded: a state destroyed later reads as null.
    void registerTrackViewState(TrackViewState *state);
    TrackViewState *trackViewState() const;

private:
    QPointer<TrackViewState> m_trackViewState;
};
