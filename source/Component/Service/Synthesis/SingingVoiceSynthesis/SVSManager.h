#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSError.h"

class SingPattern;
class SingTrack;
class SVSGroup;
class SVSPiece;

// The one scheduler of singing-voice synthesis: one group per sing pattern, at most one
// synthesis run and one parameter-fetch run, each a chain of tasks per request, one chain
// at a time. Holds the AI-service token and hands itself to every task as its provider; the
// token belongs to the account it was fetched for and goes with the login, or when another
// account signs in (a renewal of the login keeps it). Holds playback inside dirty pieces
// while a run is active. GUI thread only.
class SVSManager : public QObject, public IAIPermissionProvider, public IAIPermissionHolder
{
    Q_OBJECT

public:
    static SVSManager *instance();

    explicit SVSManager(QObject *parent = nullptr);
    ~SVSManager() override;

    // Does not build the pieces: the caller resets the notes of the returned group.
    SVSGroup *addGroup(
        const std::shared_ptr<SingTrack> &track, const std::shared_ptr<SingPattern> &pattern);
    // Deletes the group (its pieces are abandoned); stops the parameter run on it.
    void removeGroup(const std::shared_ptr<SingPattern> &pattern);
    SVSGroup *getGroup(const std::shared_ptr<SingPattern> &pattern) const;
    // Ends both runs and deletes every group. Chains still running finish on their own.
    void clear();
    void setAllGroupDirty() const;
    void resetAllGroup() const;

    // Some dirty piece still has to be sung, one in a request included.
    bool isNeedSynthesis() const;
    // The earliest-starting dirty piece under or after the playhead, else the earliest
    // before it; pieces already in a request are skipped. Null when none.
    SVSPiece *findNextNeedSynthesisPiece() const;
    bool isNeedFetchParams(const std::shared_ptr<SingPattern> &pattern) const;
    // Up to count pieces of the group in time order that need parameters and are in no
    // request.
    QList<SVSPiece *> findNextNeedFetchParamsPieces(SVSGroup *group, int count) const;

    void startFetchParams(const std::shared_ptr<SingPattern> &pattern);
    void startFetchParams(SVSGroup *group);
    bool isSynthesising() const { return m_synthesising; }
    bool isFetchingParams() const { return m_fetchingParams; }
    void startSynthesis();
    // Ends the run; a chain already running completes but starts nothing more.
    void stopSynthesis();
    void stopFetchParams();
    void startOneSynthesisTask(SVSPiece *piece);
    void startOneFetchParamsTask(const QList<SVSPiece *> &pieces);

    // The transport's question: a run is active and a dirty piece holds the playhead.
    bool needPause() const;
    static void tryWakePlay();

    // The sequence document of the piece holding timeSec; false (nothing written) when no
    // piece holds it or the file could not be written.
    bool exportQOVS(const std::shared_ptr<SingPattern> &pattern, double timeSec) const;
    // The documents of every piece of the pattern as one JSON array.
    bool exportQOVL(const std::shared_ptr<SingPattern> &pattern) const;
    // Writes a new file below the export folder's project folder; never replaces a file.
    // Whether it was written.
    bool writeAndShow(
        const QByteArray &content, const QString &name, const QString &extension) const;

    // IAIPermissionProvider / IAIPermissionHolder.
    const AIPermission &aiPermission() const override { return m_aiPermission; }
    SVSUpdatePermissionTask *createUpdateAIPermissionTask() override;
    void updateAIPermission(const AIPermission &permission) override;
    // Drops the AI-service token: the next chain fetches one for whoever is signed in then,
    // and a fetch still on its way stores nothing.
    void clearAIPermission();

    // A name that is one harmless path component: separators and control characters
    // become "_", and "." and ".." are no names.
    static QString safeFileName(const QString &name);

Q_SIGNALS:
    void synthesisStatusChanged();
    void piecesReseted(std::shared_ptr<SingPattern> pattern);
    void dirtyTypeChanged(std::shared_ptr<SingPattern> pattern);
    void synthesisErrorOccurred(SVSPiece *piece);

private:
    // The holder of one token fetch: stores only if no clear came in between.
    class FetchHolder;

    void onLoginTokenChanged();
    void onUserChanged();

    // Start and end of the group's clip window on the timeline, seconds.
    static void clipWindow(const SVSGroup *group, double *startSec, double *endSec);
    static bool singerHasNoMixinfo(const SVSPiece *piece);
    SVSPiece *pickPiece(bool skipInRequest) const;
    // Starts the next chain of an active run when none is out; ends the run when no piece
    // is left to sing.
    void continueSynthesisRun();
    void onSynthesisChainFinished(SVSPiece *piece, const SVSError &error);
    void onFetchParamsChainFinished(const QList<SVSPiece *> &pieces, const SVSError &error);
    // A chain takes the piece into its request; the last chain to let go releases it.
    void hold(SVSPiece *piece);
    void release(SVSPiece *piece);

    QHash<std::shared_ptr<SingPattern>, SVSGroup *> m_groups;
    bool m_synthesising = false;
    bool m_fetchingParams = false;
    SVSGroup *m_fetchParamsGroup = nullptr;
    double m_pauseLookAhead = 0;
    AIPermission m_aiPermission;
    // Counts the clears of the token; a fetch that started under an older count is void.
    quint64 m_aiPermissionEpoch = 0;
    // The signed-in user seen since the last clear; 0 when none yet.
    int m_aiPermissionUid = 0;
    // Chains of each run still on their way (their run may have been stopped meanwhile).
    int m_synthesisChains = 0;
    int m_fetchParamsChains = 0;
    QHash<SVSPiece *, int> m_holds;
};
