#pragma once

#include <QPointer>

#include <memory>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Component/Project/ForeignProjectIODefines.h"

class TrackViewState;

// The options of a note export (range shown as bar.beat, one file or one per track, MIDI or
// ufdata, lyrics, phonemes), each stored in the export's settings as soon as it changes.
// Frameless, application-modal; deletes itself once closed. GUI thread only.
class ExportMidiConfigDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    // The ticks and tracks an export takes from the arrangement's selection: the whole song
    // (tick 0 to the end of its content) with all its tracks when the selection is invalid
    // or shorter than one tick.
    struct ExportRange
    {
        double beginTick = 0.0;
        double endTick = 0.0;
        int firstTrack = 0;
        int lastTrack = -1;
    };
    // A null state reads as no selection.
    static ExportRange exportRange(const TrackViewState *state);

    // parent is not used: the dialog is a window of its own.
    explicit ExportMidiConfigDialog(TrackViewState *state, QWidget *parent = nullptr);
    ~ExportMidiConfigDialog() override;

    TrackViewState *state() const;

    // What onConfirmClicked sends: the options of the boxes as they stand (phonemes only
    // while their row shows) and the chosen format.
    ForeignProjectIODefines::ExportOptions exportOptions() const;
    ForeignProjectIODefines::ForeignProjectFormat targetFormat() const;

    // Puts the stored choices into the boxes.
    void loadConfig();
    // Shows the phonemes row only for ufdata.
    void syncSyllableCheckBoxVisible();

Q_SIGNALS:
    void exportAccepted(ForeignProjectIODefines::ExportOptions options,
        ForeignProjectIODefines::ForeignProjectFormat format);

public Q_SLOTS:
    void syncExportRange();
    void onCancelClicked();
    void onConfirmClicked();
    void onGraphemeStateChanged(int state);
    void onPhoneStateChanged(int state);

private:
    struct Form;

    void buildForm();
    void onMethodChanged(int index);
    void onFormatChanged(int index);

    std::unique_ptr<Form> m_ui;
    QPointer<TrackViewState> m_state;
};
