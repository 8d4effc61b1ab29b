#pragma once

#include <QObject>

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

Q_SIGNALS:
    void exportRequested();

private:
    int m_exportRequestCount = 0;
};
