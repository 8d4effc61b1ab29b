#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include "Component/AudioModel/RIRAudioGraphModelUtils.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegment.h"

class SVSGroup;

// One synthesis unit of a sing pattern: a segment rendered by one request, its range on
// the project timeline (seconds), its dirty level, whether a task works on it, whether it
// was given up, and the last error. Applies the AI parameter file (consonants into the
// notes, default curves into the pattern) and hands synthesised audio to the audio graph
// model. Owned by its group, released only through abandon(). GUI thread only.
class SVSPiece : public QObject
{
    Q_OBJECT

public:
    SVSPiece(SVSGroup *group, const SVSSegment &segment);
    ~SVSPiece() override;

    // Null once the group is gone (only an abandoned piece outlives it).
    SVSGroup *group() const;
    const SVSSegment &segment() const { return m_segment; }

    double startTime() const { return m_startTime; }
    double endTime() const { return m_endTime; }
    double paramStartTime() const { return m_paramStartTime; }
    double paramEndTime() const { return m_paramEndTime; }
    double audioStartTime() const { return m_audioStartTime; }
    RIRAudioGraphModelUtils::SegmentIdentifier segmentIdentifier() const
    {
        return m_segmentIdentifier;
    }

    SVSDirtyType dirtyType() const { return m_dirtyType; }
    // Dirty and without error.
    bool isNeedSynthesis() const;
    // Level 2 or more and without error.
    bool isNeedFetchParams() const;
    bool hasError() const { return !m_errorMessage.isEmpty(); }
    QString error() const { return m_errorMessage; }

    bool isSynthesizing() const { return m_synthesizing; }
    // Switching off deletes an abandoned piece at once.
    void setSynthesizing(bool synthesizing);
    // Deletes the piece now when no task works on it, else when the task lets go.
    void abandon();
    // The running task's result must not be used: the piece was abandoned or marked dirty
    // since the task began.
    bool isSynthesisAbandoned() const { return m_abandoned || m_outdated; }

    void resetTime();
    // Re-times a piece that is not clean.
    void resetStatus();
    // Raises the level; takes a clean piece's audio out of the graph and clears the AI
    // default curves the new level stands for.
    void setDirty(SVSDirtyType type);

    // One point list per valid interval of an AI curve object.
    static QList<QList<QPointF>> getParams(const QJsonObject &curve);
    // Applies an AI parameter file beginning at pstSec. False, changing nothing, when the
    // file does not fit the piece (fewer "notes" than note groups); true when applied or
    // ignored by a clean piece.
    bool setParams(const QJsonObject &file, double pstSec);
    // Hands the audio file to the audio graph model; setAudioFinished follows, never inside
    // this call. A piece deleted before the model answers hears nothing, and a segment made
    // for it is taken out again.
    void setAudio(const QString &path);
    void setError(const QString &message);

Q_SIGNALS:
    void dirtyTypeChanged();
    void synthesisErrorOccurred();
    void setAudioFinished(bool success);
    void setSegmentFinished(RIRAudioGraphModelUtils::SegmentIdentifier identifier);
    // Emitted once when a task works on the piece and its result stops counting (the piece
    // was marked dirty or abandoned): the task aborts its network work.
    void superseded();

private Q_SLOTS:
    void onSetSegmentFinished(RIRAudioGraphModelUtils::SegmentIdentifier identifier);

private:
    // A piece a task still holds may outlive its group: then this reads null.
    QPointer<SVSGroup> m_group;
    SVSSegment m_segment;
    double m_startTime = 0;
    double m_endTime = 0;
    double m_paramStartTime = 0;
    double m_paramEndTime = 0;
    double m_audioStartTime = 0;
    RIRAudioGraphModelUtils::SegmentIdentifier m_segmentIdentifier;
    SVSDirtyType m_dirtyType = SVSDirty::All;
    bool m_synthesizing = false;
    bool m_abandoned = false;
    bool m_outdated = false;
    QString m_errorMessage;
};
