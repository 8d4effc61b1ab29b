#pragma once

#include <QColor>
#include <QString>

#include <memory>

#include "Component/Project/IName.h"
#include "Component/Project/Track/TrackType.h"
#include "Component/Project/TrackInfo.h"

// A live track of the project: the fields every kind shares, and the way to and from its
// record. Gain in decibels, pan from -10 (left) to +10 (right). Identity is the object:
// tracks are held by shared pointers and compared by address. GUI thread only.
class BaseTrack : public IName
{
public:
    // An empty name and an invalid colour, then the record's common fields.
    explicit BaseTrack(const std::shared_ptr<TrackInfo> &info);

    QString rawName() const override { return m_name; }
    void setName(const QString &name) override { m_name = name; }
    ~BaseTrack() override;
    virtual TrackTypeNS::TrackType type() const = 0;
    // A fresh record of the track's own kind with its patterns.
    virtual std::shared_ptr<TrackInfo> info() const = 0;
    // The same without patterns.
    virtual std::shared_ptr<TrackInfo> metaInfo() const = 0;

    // Name, colour, gain, pan, the four switches and channel from or into a record (a null
    // record is logged and changes nothing). A colour text that is no colour gives an
    // invalid colour; the raw name and "#rrggbb" ("#000000" when invalid) are written back.
    void applyMetaInfo(const std::shared_ptr<TrackInfo> &info);
    void fillPureMetaInfo(const std::shared_ptr<TrackInfo> &info) const;

    float gain() const { return m_gain; }
    void setGain(float gain) { m_gain = gain; }
    float pan() const { return m_pan; }
    void setPan(float pan) { m_pan = pan; }
    bool mute() const { return m_mute; }
    void setMute(bool mute) { m_mute = mute; }
    bool solo() const { return m_solo; }
    void setSolo(bool solo) { m_solo = solo; }
    // Armed for recording.
    bool record() const { return m_record; }
    void setRecord(bool record) { m_record = record; }
    // Input monitoring.
    bool listen() const { return m_listen; }
    void setListen(bool listen) { m_listen = listen; }
    // The input channel used for recording.
    int channel() const { return m_channel; }
    void setChannel(int channel) { m_channel = channel; }
    QColor color() const { return m_color; }
    QColor getColor() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    // The project's secondary colour for the track colour, for pattern items, editor
    // backgrounds and the curve panel.
    QColor getSubColor() const;
    QColor subColor() const { return getSubColor(); }

private:
    QString m_name;
    float m_gain = 0.0f;
    float m_pan = 0.0f;
    bool m_mute = false;
    bool m_solo = false;
    bool m_record = false;
    bool m_listen = false;
    int m_channel = 0;
    QColor m_color;
};
