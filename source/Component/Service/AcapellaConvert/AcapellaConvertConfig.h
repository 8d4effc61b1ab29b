#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// How busy the acapella-conversion service is and which back end it runs. Default values are
// what every failed query carries. Any thread.
struct AcapellaConvertConfig
{
    int level = 0; // 1 smooth, 2 slow, 3 crowded
    QString version;
    double time = 0; // seconds of waiting in the service's queue
    double rate = 0; // seconds of audio processed per second

    // Seconds to convert a vocal of durationSec: durationSec / rate, unchecked; with rate 0
    // the result is not a finite number, so callers look at rate first.
    double processTime(double durationSec) const;

    // The configuration reply's data object; missing or mistyped keys read as the defaults.
    static AcapellaConvertConfig fromData(const QJsonObject &data);
};

Q_DECLARE_METATYPE(AcapellaConvertConfig)
