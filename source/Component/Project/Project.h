#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

#include "Component/Project/TempoManager.h"

class BasePattern;
class BaseTrack;

// The live project document and the project's one tempo map. So far it holds the tempo
// map, the track palette and the track list; settings and records come with the document
// itself. GUI thread only.
class Project : public TempoManager
{
public:
    static Project *instance();
    Project() = default;

    // The palette of new-track colours.
    static const QList<QString> colors;
    static int colorCount();
    // Palette colour (upper case) to its darker secondary colour.
    static const QHash<QString, QString> subColors;

    // The palette colour at *index (the project's own counter for null), folded into the
    // palette first; the counter then moves on by one.
    QString getNewTrackColor(int *index);
    // The secondary colour of a track colour: the table's entry for the upper-cased name,
    // else the colour a little more saturated at 0.6 of its value, "#rrggbb".
    QString getSubColor(const QString &colorName) const;

    // Appends the track at the bottom; returns it (a null track is logged and refused).
    std::shared_ptr<BaseTrack> addTrack(const std::shared_ptr<BaseTrack> &track);
    // Removes the first entry that is this very track and returns it; null when absent.
    std::shared_ptr<BaseTrack> deleteTrack(const std::shared_ptr<BaseTrack> &track);
    // The track's position by pointer identity, -1 when absent.
    int getTrackIndex(const std::shared_ptr<BaseTrack> &track) const;
    // "%1_片段_%2" with the holding track's name and the pattern's index on it; empty when
    // no track of the project holds the pattern.
    QString getPatternIndexName(const BasePattern *pattern) const;

private:
    QList<std::shared_ptr<BaseTrack>> m_tracks;
    int m_colorIndex = 0;
};
