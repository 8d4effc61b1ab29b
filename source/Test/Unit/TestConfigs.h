#pragma once

#include <QObject>

#include <atomic>

// Developer switches that production views read. Read from any thread; changed only by the
// developer tools (and tests) on the GUI thread.
class TestConfigs : public QObject
{
    Q_OBJECT

public:
    explicit TestConfigs(QObject *parent = nullptr);

    // Whether waveform samples are read at all; on by default.
    bool calculateWaveform() const;
    void setCalculateWaveform(bool on);

private:
    std::atomic<bool> m_calculateWaveform {true};
};
