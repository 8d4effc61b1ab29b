/*
 * Keeps a registry of notes whose set phonemes do not fit their language, and runs the lyric boxes
 * together with the cover behind them. The registry is filled by a walk over the whole project on
 * load and afterwards by signals of the one followed editor state. An entry is only a suspicion:
 * isSyllableLegal judges it again and drops it once it no longer holds. Open boxes sit in a list
 * of guarded pointers, oldest first, and the cover stays up until that list is empty. Each box has
 * two handlers for its end, the manager's bookkeeping and then the caller's callback, and their
 * connection order matters.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/RIRNoteLRCEditManager.h"

#include <QSet>

#include <functional>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Syllable.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBGCoverWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditDialog.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"

namespace {

// The piano roll's scene, null while no editor shows one.
SingPatternEditGraphicsScene *liveScene()
{
    SingPatternEditState *state = SingPatternEditState::aliveObjectIfAny();
    return state ? state->scene() : nullptr;
}

// Every note of every sing track of the current project.
void forEachProjectNote(const std::function<void(std::shared_ptr<SingNote>)> &visit)
{
    const Project *project = Project::instance();
    if (!project)
        return;
    // The visitor is captured by reference, so these walks must call it before they return and
    // must not store it.
    project->foreachSingTrack([&visit](std::shared_ptr<SingTrack> track) {
        track->foreachPattern([&visit](std::shared_ptr<SingPattern> pattern) {
            pattern->foreachNote(visit);
        });
    });
}

// One part is enough: a single head consonant without a vowel counts as set. A syllable with no
// vowel and no consonants does not, so a note without phonemes is not registered by the checks.
bool isSyllableSet(const Syllable &syllable)
{
    return !syllable.vowel().isEmpty() || syllable.headConsonantCount() > 0
        || syllable.tailConsonantCount() > 0;
}

} // namespace

RIRNoteLRCEditManager *RIRNoteLRCEditManager::instance()
{
    return singletonInstance<RIRNoteLRCEditManager>();
}

QString RIRNoteLRCEditManager::getConfigPath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kConfigFile);
}

RIRNoteLRCEditManager::RIRNoteLRCEditManager(QObject *parent)
    : QObject(parent)
    , m_shouldSkipTenuto(UserDefaults::getBool(getConfigPath(), kConfigGroup, kSkipTenutoKey))
{
    if (RIRProjectIO *projectIO = RIRProjectIO::instance()) {
        // The registry shares ownership of its notes, so it is emptied on unload; otherwise it
        // would keep notes of a closed project alive.
        connect(projectIO, &RIRProjectIO::projectLoaded, this,
            &RIRNoteLRCEditManager::checkProjectForMaybeIllegalSyllableNotes);
        connect(projectIO, &RIRProjectIO::projectUnloaded, this,
            &RIRNoteLRCEditManager::clearMaybleIllegalSyllableCheckNotes);
    }
    if (CreateManager *create = CreateManager::instance()) {
        create->runAfterMainStudioWidgetConstructed(this, [this] { setUpWithStudio(); });
    }
    // The project open now was loaded before this manager could hear of it.
    checkProjectForMaybeIllegalSyllableNotes();
}

RIRNoteLRCEditManager::~RIRNoteLRCEditManager() = default;

// Runs only as CreateManager's callback, which is why the instance is used here without a null
// check.
void RIRNoteLRCEditManager::setUpWithStudio()
{
    QWidget *studio = CreateManager::instance()->getMainStudioWidget();
    if (studio && !m_coverWidget) {
        m_coverWidget = new NoteLRCEditBGCoverWidget(studio);
        // Hidden explicitly, because Qt would otherwise show a child widget along with its parent.
        m_coverWidget->hide();
    }
    followSingPatternEditState(SingPatternEditState::aliveObjectIfAny());
}

NoteLRCEditBGCoverWidget *RIRNoteLRCEditManager::coverWidget() const
{
    return m_coverWidget.data();
}

void RIRNoteLRCEditManager::setShouldSkipTenuto(bool skip)
{
    if (skip == m_shouldSkipTenuto)
        return;
    // Listeners of the signal already read the new value from the getter, but the defaults file
    // still holds the old one until the write below.
    m_shouldSkipTenuto = skip;
    emit shouldSkipTenutoChanged();
    UserDefaults::setBool(getConfigPath(), kConfigGroup, kSkipTenutoKey, skip);
}

void RIRNoteLRCEditManager::setShouldContinueFill(bool continueFill)
{
    if (continueFill == m_shouldContinueFill)
        return;
    m_shouldContinueFill = continueFill;
    emit shouldContinueFillChanged();
}

void RIRNoteLRCEditManager::openLyricEditDialog(
    const LRCEditDialogBootstrapInfo &info, QObject *context, FinishCallback callback)
{
    // Counts only: the text is the user's lyric and stays out of the log.
    QOV_LOG_INFO << "lyric box opened, length:" << info.lyric.size() << "count:" << info.noteCount
                 << "singable:" << info.nonTenutoNoteCount;
    m_lastBootstrapInfo = info;
    CreateManager *create = CreateManager::instance();
    QWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    if (!studio)
        qov_assert_online("CreateManager::instance()->getMainStudioWidget()", __FILE__, __LINE__);

    // Without a studio the box still opens, as a window of its own, so no typing is lost.
    auto *dialog = new NoteLRCEditDialog(studio);
    dialog->setLyric(info.lyric);
    dialog->setSrcNoteCount(info.noteCount, info.nonTenutoNoteCount);
    m_openDialogs.append(dialog);
    // Before the caller's handler: the box is off the list (and the cover gone) when the
    // callback runs, which may open the next box.
    connect(dialog, &NoteLRCEditDialog::editFinished, this,
        [this, dialog] { onLyricEditDialogFinished(dialog); });
    // Covers a box destroyed without finishing. By the time destroyed is emitted its guarded
    // pointer already reads null, so removing the nulls is what takes it off the list; the
    // captured pointer is only compared, not followed.
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
        m_openDialogs.removeAll(nullptr);
        m_openDialogs.removeAll(dialog);
    });
    // No context: the box itself bounds the call, so it always comes.
    QObject *bound = context ? context : dialog;
    // Qt cuts this connection when the bound object dies, which is how a destroyed context
    // silences the callback.
    connect(dialog, &NoteLRCEditDialog::editFinished, bound,
        [callback = std::move(callback)](bool accepted, const QString &text) {
            if (callback)
                callback(accepted, text);
        });

    if (studio) {
        if (!m_coverWidget)
            qov_assert_online("m_coverWidget", __FILE__, __LINE__);
        if (m_coverWidget && m_coverWidget->parentWidget() == studio) {
            // Fitted again at each opening, since the studio may have changed size since the last
            // one.
            m_coverWidget->setGeometry(0, 0, studio->width(), studio->height());
            m_coverWidget->show();
            m_coverWidget->raise();
        }
    }

    // The preferred size first, so that the box is centred at the size it shows.
    dialog->resize(dialog->sizeHint());
    if (studio)
        ScreenUtils::moveToMainWidgetCenter(dialog);
    else
        ScreenUtils::moveToMainScreenCenter(dialog);
    // Comes after the cover was raised, so that the cover does not end up in front of the box.
    dialog->raise();
    dialog->show();
}

void RIRNoteLRCEditManager::onLyricEditDialogFinished(NoteLRCEditDialog *dialog)
{
    // With two boxes open, the first to finish leaves one entry and the cover stays; the second
    // leaves none and the cover is hidden.
    m_openDialogs.removeAll(nullptr);
    m_openDialogs.removeAll(dialog);
    // The cover stays while another box still waits.
    if (m_openDialogs.isEmpty() && m_coverWidget)
        m_coverWidget->hide();
}

int RIRNoteLRCEditManager::openLyricEditCount() const
{
    return int(openLyricEditDialogs().size());
}

QList<NoteLRCEditDialog *> RIRNoteLRCEditManager::openLyricEditDialogs() const
{
    QList<NoteLRCEditDialog *> dialogs;
    // A destroyed box can leave a null entry behind, so three entries with one null give two
    // boxes.
    for (const QPointer<NoteLRCEditDialog> &dialog : m_openDialogs) {
        if (dialog)
            dialogs.append(dialog.data());
    }
    return dialogs;
}

bool RIRNoteLRCEditManager::answerLyricEdit(bool accepted, const QString &lyric)
{
    const QList<NoteLRCEditDialog *> dialogs = openLyricEditDialogs();
    if (dialogs.isEmpty())
        return false;
    NoteLRCEditDialog *dialog = dialogs.constFirst();
    if (accepted) {
        // The text goes in before accept, so that the box finishes with it. On cancel the given
        // lyric is ignored.
        dialog->setLyric(lyric);
        dialog->accept();
    } else {
        dialog->cancel();
    }
    return true;
}

void RIRNoteLRCEditManager::dropOpenLyricEdits()
{
    const QList<NoteLRCEditDialog *> dialogs = openLyricEditDialogs();
    // Emptied before the boxes close, so that code running during a close finds none open.
    m_openDialogs.clear();
    for (NoteLRCEditDialog *dialog : dialogs) {
        // Without a receiver named, this cuts each editFinished connection of the box, the
        // manager's own handler included. That is why the cover has to be hidden by hand below.
        disconnect(dialog, &NoteLRCEditDialog::editFinished, nullptr, nullptr);
        dialog->close();
    }
    if (m_coverWidget)
        m_coverWidget->hide();
}

bool RIRNoteLRCEditManager::isLyricEditing() const
{
    const SingPatternEditGraphicsScene *editScene = liveScene();
    return editScene && editScene->lyricEditingNote();
}

bool RIRNoteLRCEditManager::isSyllableLegal()
{
    if (const SingPatternEditGraphicsScene *editScene = liveScene()) {
        if (const SingNoteGraphicsObject *editing = editScene->lyricEditingNote()) {
            // The cast gives null for a lyric editor or when none is open, so only an open phoneme
            // editor can answer here.
            const auto *syllableEdit
                = qobject_cast<const NoteLRCEditSyllableProxyItem *>(editing->activeLRCEditItem());
            if (syllableEdit && !syllableEdit->isEditingContentValid())
                return false;
        }
    }
    // Spares the walk over the whole project in the usual case.
    if (m_maybeIllegalNotes.empty())
        return true;
    // A note whose pattern or track was deleted can no longer be fixed by the user; kept, it
    // would hold playback back for good.
    QSet<const SingNote *> held;
    // Addresses are enough to compare by: the registry keeps its notes alive, so a registered
    // note's address cannot be reused by another note.
    forEachProjectNote([&held](std::shared_ptr<SingNote> note) { held.insert(note.get()); });
    // The loop does not stop at the first illegal note, so stale entries behind it are dropped
    // too. With one note deleted, one corrected and one still wrong, two are erased and the answer
    // is false.
    bool legal = true;
    for (auto it = m_maybeIllegalNotes.begin(); it != m_maybeIllegalNotes.end();) {
        const SingNote &note = **it;
        if (held.contains(&note) && isSyllableSetAndMaybeIllegal(note)) {
            legal = false;
            ++it;
        } else {
            it = m_maybeIllegalNotes.erase(it);
        }
    }
    return legal;
}

void RIRNoteLRCEditManager::registerMaybeIllegalSyllableNote(const std::shared_ptr<SingNote> &note)
{
    // Takes the caller's word without judging the phonemes; a legal note leaves at the next
    // isSyllableLegal that gets as far as the registry.
    if (note)
        m_maybeIllegalNotes.insert(note);
}

bool RIRNoteLRCEditManager::containsMaybeIllegalSyllableNote(
    const std::shared_ptr<SingNote> &note) const
{
    // Compares by pointer and does not judge again, so a note corrected since can still be found
    // here.
    return m_maybeIllegalNotes.count(note) > 0;
}

void RIRNoteLRCEditManager::removeMaybeIllegalSyllableNote(const std::shared_ptr<SingNote> &note)
{
    // Erasing a null or unregistered note does nothing.
    m_maybeIllegalNotes.erase(note);
}

void RIRNoteLRCEditManager::clearMaybleIllegalSyllableCheckNotes()
{
    m_maybeIllegalNotes.clear();
}

void RIRNoteLRCEditManager::checkProjectForMaybeIllegalSyllableNotes()
{
    // Cleared first, so that without a project the registry ends up empty.
    m_maybeIllegalNotes.clear();
    forEachProjectNote([this](std::shared_ptr<SingNote> note) { registerIfMaybeIllegal(note); });
}

void RIRNoteLRCEditManager::followSingPatternEditState(SingPatternEditState *state)
{
    if (state == m_followedState)
        return;
    // A state destroyed meanwhile reads as null here and has no connections left to cut.
    // Registered notes stay registered across the switch.
    if (m_followedState)
        disconnect(m_followedState, nullptr, this, nullptr);
    m_followedState = state;
    if (!state) {
        QOV_LOG_INFO << "no piano-roll editor to follow for illegal phonemes";
        return;
    }
    // These three signals only ever add. A change that makes a note legal again is noticed later,
    // in isSyllableLegal.
    connect(state, &SingPatternEditState::noteLanguageChanged, this,
        &RIRNoteLRCEditManager::registerIfMaybeIllegal);
    connect(state, &SingPatternEditState::noteLRCChanged, this,
        &RIRNoteLRCEditManager::registerIfMaybeIllegal);
    connect(state, &SingPatternEditState::noteAdded, this,
        &RIRNoteLRCEditManager::registerIfMaybeIllegal);
    connect(state, &SingPatternEditState::noteDeleted, this,
        &RIRNoteLRCEditManager::removeMaybeIllegalSyllableNote);
}

bool RIRNoteLRCEditManager::isSyllableSetAndMaybeIllegal(const SingNote &note)
{
    const Syllable &syllable = note.syllable();
    return isSyllableSet(syllable) && !syllable.isValidFor(note.language());
}

void RIRNoteLRCEditManager::registerIfMaybeIllegal(const std::shared_ptr<SingNote> &note)
{
    if (note && isSyllableSetAndMaybeIllegal(*note))
        m_maybeIllegalNotes.insert(note);
}
