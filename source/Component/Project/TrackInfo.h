#pragma once

#include <QString>

#include <memory>

#include "Component/Project/Track/TrackType.h"

// The abstract record of a track: the fields every kind shares. Records are plain copies
// of the model held by shared pointers; copying one shares its nested records.
// Any thread; a record is not shared between threads while it changes.
struct TrackInfo
{
    TrackInfo() = default;
    TrackInfo(const QString &name, const QString &color, float gain, float pan, bool mute,
        bool solo, bool record, bool listen, int channel);
    virtual ~TrackInfo();

    virtual TrackTypeNS::TrackType type() const = 0;
    // Copies the nine common fields from other (nothing for a null record); the kinds may
    // take more.
    virtual void applyMetaInfo(const std::shared_ptr<TrackInfo> &other) = 0;

    QString name;
    QString color;
    float gain = 0.0f;
    float pan = 0.0f;
    bool mute = false;
    bool solo = false;
    bool record = false;
    bool listen = false;
    int channel = 0;
};
