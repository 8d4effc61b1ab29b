#pragma once

#include <QList>
#include <QString>

#include "Component/Project/TempoManager.h"

class BasePattern;

// The live project document and the project's one tempo map. So far it holds the tempo
// map and the track palette; tracks, settings and records come with the document itself.
// GUI thread only.
class Project : public TempoManager
{
public:
    static Project *instance();
    Project() = default;

    // The palette of new-track colours.
    static const QList<QString> colors;
    static int colorCount();

    // The palette colour at *index (the project's own counter for null), folded into the
    // palette first; the counter then moves on by one.
    QString getNewTrackColor(int *index);
    // "%1_片段_%2" with the holding track's name and the pattern's index on it; empty when
    // no track of the project holds the pattern.
    QString getPatternIndexName(const BasePattern *pattern) const;

private:
    int m_colorIndex = 0;
};
