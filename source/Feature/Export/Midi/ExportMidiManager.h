#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "Component/Project/ForeignProjectIODefines.h"

class ExportMidiConfig;
class ExportMidiConfigDialog;
class TrackViewState;

// The MIDI and ufdata export of the arrangement's selection: the options dialog, the save
// dialog, then one file, or one per sing track, each replaced whole. GUI thread only.
class ExportMidiManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ExportMidiConfig *config READ config WRITE setConfig NOTIFY configChanged)

public:
    static ExportMidiManager *instance();

    explicit ExportMidiManager(QObject *parent = nullptr);
    ~ExportMidiManager() override;

    // Opens the options dialog, or raises the open one.
    void handleExportRequest();

    // Guarded: a state destroyed later reads as null.
    void registerTrackViewState(TrackViewState *state);
    TrackViewState *trackViewState() const;

    // Made on first use and kept; setConfig replaces it without a signal (the caller keeps
    // ownership of what it sets).
    ExportMidiConfig *config();
    void setConfig(ExportMidiConfig *config);

    // The open options dialog, or null.
    ExportMidiConfigDialog *configDialog() const;

    // The file an entry goes to: the chosen name's base (up to its first ".") with the
    // entry's suffix, then the rest of the name. A name that does not end in one of the
    // format's suffixes (first: the one to add) gets it; one differing only in case is
    // written lower-case.
    static QString entryPath(
        const QString &chosenPath, const QStringList &formatSuffixes, const QString &entrySuffix);

public Q_SLOTS:
    void onConfigDialogDidConfirm(ForeignProjectIODefines::ExportOptions options,
        ForeignProjectIODefines::ForeignProjectFormat format);
    void onExportFilePathConfirmed(const QString &path);

Q_SIGNALS:
    void configChanged();

private:
    void showConfigDialog();
    bool checkTrackViewState() const;

    QPointer<TrackViewState> m_trackViewState;
    ExportMidiConfigDialog *m_configDialog = nullptr;
    ForeignProjectIODefines::ExportOptions m_exportOptions;
    ForeignProjectIODefines::ForeignProjectFormat m_targetFormat
        = ForeignProjectIODefines::ForeignProjectFormat::Invalid;
    QString m_projectName;
    ExportMidiConfig *m_config = nullptr;
};
