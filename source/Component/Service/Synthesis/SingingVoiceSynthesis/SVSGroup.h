#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSDirtyType.h"

class SingNote;
class SingPattern;
class SingTrack;
class SVSPiece;

// The synthesis state of one sing pattern: its notes cut into pieces and which pieces
// edits made dirty. Edit commands mark it (in merge brackets so that each piece rises
// once) and rebuild it after a note list changed. Owned by SVSManager. GUI thread only.
class SVSGroup : public QObject
{
    Q_OBJECT

public:
    SVSGroup(const std::shared_ptr<SingTrack> &track, const std::shared_ptr<SingPattern> &pattern);
    ~SVSGroup() override;

    std::shared_ptr<SingTrack> track() const { return m_track; }
    std::shared_ptr<SingPattern> pattern() const { return m_pattern; }
    // In time order.
    const QList<SVSPiece *> &pieces() const { return m_pieces; }
    // The highest level of the pieces, 0 without pieces.
    SVSDirtyType dirtyType() const;

    // Cuts the notes anew, reusing the pieces whose segment stayed the same.
    void resetNotes();
    void setAllDirty();
    // The piece holding the note, level 7.
    void setDirty(const std::shared_ptr<SingNote> &note);
    // Every piece touching [startSec, endSec] (ends included).
    void setDirty(double startSec, double endSec, SVSDirtyType type);
    void beginMergeDirty();
    void endMergeDirty();
    bool isMerging() const { return m_merging; }

    // Not muted in effect, a singer with a voice seed and an enabled pattern.
    bool enabled() const;

Q_SIGNALS:
    void piecesReseted();
    void dirtyTypeChanged();
    void synthesisErrorOccurred(SVSPiece *piece);

private:
    void mark(SVSPiece *piece, SVSDirtyType type);

    std::shared_ptr<SingTrack> m_track;
    std::shared_ptr<SingPattern> m_pattern;
    QList<SVSPiece *> m_pieces;
    bool m_merging = false;
    bool m_resetPending = false;
    bool m_dirtyTypeChangePending = false;
    QHash<SVSPiece *, SVSDirtyType> m_mergedDirtyTypes;
};
