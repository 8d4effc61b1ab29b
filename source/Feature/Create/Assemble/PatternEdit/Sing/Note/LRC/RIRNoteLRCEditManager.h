#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_set>

class NoteLRCEditBGCoverWidget;
class NoteLRCEditDialog;
class SingNote;
class SingPatternEditState;

// What the lyric box starts with: the text and how many notes it will be filled onto.
struct LRCEditDialogBootstrapInfo
{
    QString lyric;
    // Notes the text is filled onto; more than 0.
    int noteCount = 0;
    // How many of them are not tenuto ("-") notes.
    int nonTenutoNoteCount = 0;
};

// The studio-wide keeper of lyric editing: the lyric box's two options (skip tenuto kept in
// the user-defaults file "note_lyric_edit"), the lyric box with the see-through cover that
// holds the studio back while it is open, and the registry of notes whose phonemes may be
// illegal for their language, which holds playback and new in-place editors back.
// Application singleton; GUI thread only.
class RIRNoteLRCEditManager : public QObject
{
    Q_OBJECT

public:
    using FinishCallback = std::function<void(bool accepted, const QString &lyric)>;

    static inline const QString kConfigFile = QStringLiteral("note_lyric_edit");
    static inline const QString kConfigGroup = QStringLiteral("NoteLRCEditDialog");
    static inline const QString kSkipTenutoKey = QStringLiteral("ShouldSkipTenuto");

    static RIRNoteLRCEditManager *instance();
    static QString getConfigPath();

    explicit RIRNoteLRCEditManager(QObject *parent = nullptr);
    ~RIRNoteLRCEditManager() override;

    // Leave "-" notes out when filling the box's text. A change is written at once.
    bool shouldSkipTenuto() const { return m_shouldSkipTenuto; }
    void setShouldSkipTenuto(bool skip);
    // Go on filling the notes after the edited ones with the text left over. Not kept.
    bool shouldContinueFill() const { return m_shouldContinueFill; }
    void setShouldContinueFill(bool continueFill);

    // Opens the lyric box over the studio (behind it the cover) and returns at once;
    // callback runs once when the box closes, unless context is destroyed first.
    void openLyricEditDialog(
        const LRCEditDialogBootstrapInfo &info, QObject *context, FinishCallback callback);

    // An in-place lyric or phoneme editor is open in the piano roll.
    bool isLyricEditing() const;
    // False while the open phoneme editor holds an invalid text (the registry is then left
    // alone) or a registered note is still illegal. Notes made legal, cleared or no longer
    // in the project leave the registry here.
    bool isSyllableLegal();

    void registerMaybeIllegalSyllableNote(const std::shared_ptr<SingNote> &note);
    bool containsMaybeIllegalSyllableNote(const std::shared_ptr<SingNote> &note) const;
    void removeMaybeIllegalSyllableNote(const std::shared_ptr<SingNote> &note);
    void clearMaybleIllegalSyllableCheckNotes();
    // Rebuilds the registry from every note of every sing track of the current project.
    void checkProjectForMaybeIllegalSyllableNotes();

    // Registers the editor's added, re-lyricked and re-languaged notes and forgets its
    // deleted ones. The studio's editor is handed in once the studio exists; an editor built
    // outside a studio is handed in by its owner. One editor at a time.
    void followSingPatternEditState(SingPatternEditState *state);

    // The record of the last box opened (default-constructed before the first).
    LRCEditDialogBootstrapInfo lastBootstrapInfo() const { return m_lastBootstrapInfo; }
    // Boxes opened and not yet finished, oldest first.
    int openLyricEditCount() const;
    QList<NoteLRCEditDialog *> openLyricEditDialogs() const;
    // Finishes the oldest open box as its buttons would: accepted with lyric as its text, or
    // cancelled. Whether one was open. A box whose context is gone calls nobody back.
    bool answerLyricEdit(bool accepted, const QString &lyric);
    // Closes every open box without calling back, as closing the studio window does.
    void dropOpenLyricEdits();
    // Laid over the studio while a box is open; null before the studio exists.
    NoteLRCEditBGCoverWidget *coverWidget() const;

Q_SIGNALS:
    void shouldSkipTenutoChanged();
    void shouldContinueFillChanged();

private:
    // Set phonemes that the note's language does not know.
    static bool isSyllableSetAndMaybeIllegal(const SingNote &note);
    void registerIfMaybeIllegal(const std::shared_ptr<SingNote> &note);
    void setUpWithStudio();
    void onLyricEditDialogFinished(NoteLRCEditDialog *dialog);

    bool m_shouldSkipTenuto = false;
    bool m_shouldContinueFill = false;
    LRCEditDialogBootstrapInfo m_lastBootstrapInfo;
    QList<QPointer<NoteLRCEditDialog>> m_openDialogs;
    QPointer<NoteLRCEditBGCoverWidget> m_coverWidget;
    // Held shared: a note deleted meanwhile stays readable until it leaves.
    std::unordered_set<std::shared_ptr<SingNote>> m_maybeIllegalNotes;
    QPointer<SingPatternEditState> m_followedState;
};
