#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "Component/AudioModel/ExportAudioResult.h"
#include "Component/AudioModel/TrackExportRequest.h"

class CommonProgressDialog;
class ExportAudioConfig;
class ExportAudioConfigDialog;
class ExportAudioSynthesisDialog;
class ExportAudioTask;

// The audio export command: waits for pending synthesis, asks for the options and the file,
// runs the engine's export (master mix or one file per track) under a progress dialog and
// reports the end. GUI thread only.
class ExportAudioManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ExportAudioConfig *config READ config WRITE setConfig NOTIFY configChanged)

public:
    // Which export reports reach the progress dialog: a new whole percent, at most one per
    // kMinIntervalMs. Every update repaints the dialog; a fast export reports a hundred
    // percents a second, more than the eye follows, and each repaint took the export's core.
    class ProgressGate
    {
    public:
        static constexpr qint64 kMinIntervalMs = 50;
        // Whether progress, reported at nowMs of a steady clock, is shown.
        bool pass(double progress, qint64 nowMs);

    private:
        int m_shownPercent = -1;
        qint64 m_shownAtMs = 0;
    };

    static ExportAudioManager *instance();

    explicit ExportAudioManager(QObject *parent = nullptr);
    ~ExportAudioManager() override;

    void handleExportRequest();
    // After a project load: the save dialog suggests the new project's name again.
    void reload();

    // Created on first use; the manager keeps it for the rest of its life.
    ExportAudioConfig *config();
    void setConfig(ExportAudioConfig *config);

    // A name without a dot is all base name, with no suffix.
    static void parseFileBasenameAndSuffix(
        const QString &fileName, QString &basename, QString &suffix);
    QList<TrackExportRequest> generateTrackExportRequest(bool selectedOnly) const;

    void showSynthesisDialog();
    void dismissSynthesisDialog();
    void showConfigDialog();
    void dismissConfigDialog();
    void showProgressDialog();
    void dismissProgressDialog();
    void runExportAudio();

    // The open dialogs, null when closed.
    ExportAudioSynthesisDialog *synthesisDialog() const { return m_synthesisDialog; }
    ExportAudioConfigDialog *configDialog() const { return m_configDialog; }
    CommonProgressDialog *progressDialog() const { return m_progressDialog; }

public Q_SLOTS:
    void onSynthesisStatusChanged();
    void onConfigDialogDidCancel();
    void onConfigDailogDidConfirm();
    void onProgressDialogDidCancel();
    void handleExportEnd();

Q_SIGNALS:
    void configChanged();

private:
    void onExportTaskFinished(ExportAudioResult result);

    CommonProgressDialog *m_progressDialog = nullptr;
    ExportAudioConfigDialog *m_configDialog = nullptr;
    QString m_exportPath;
    int m_channelCount = 2;
    int m_sampleRate = 44100;
    int m_bitDepth = 16;
    double m_startSeconds = 0;
    double m_durationSeconds = 0;
    QString m_lastExportPath;
    QList<TrackExportRequest> m_trackRequests;
    bool m_isExportMaster = true;
    QPointer<ExportAudioTask> m_exportTask;
    ExportAudioSynthesisDialog *m_synthesisDialog = nullptr;
    ExportAudioConfig *m_config = nullptr;
    // Set while synthesis runs for this manager's request; a cancel from the wait dialog
    // ends the request silently, any other stop with pieces left is reported.
    bool m_waitingForSynthesis = false;
    bool m_synthesisCancelled = false;
};
