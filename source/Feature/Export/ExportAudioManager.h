#pragma once

#include <QObject>
#include <QString>

// The audio export flow. For now it only takes the request: it counts it and logs it, until
// the export dialog lands. GUI thread only.
class ExportAudioManager : public QObject
{
    Q_OBJECT

public:
    static ExportAudioManager *instance();

    explicit ExportAudioManager(QObject *parent = nullptr);
    ~ExportAudioManager() override;

    // Starts the audio export flow.
    void handleExportRequest();
    int exportRequestCount() const { return m_exportRequestCount; }
    // After a project load: forgets the text kept for the export dialog of the last project.
    void reload();

Q_SIGNALS:
    void exportRequested();

private:
    int m_exportRequestCount = 0;
    // What the export dialog was last given; the dialog lands with the export flow.
    QString m_exportDialogText;
};
