/*
 * Keeps the toolbar in step with the current pattern and settles its requests for pitch mode with
 * the synthesis manager. Changes to tracks, patterns, notes and the grid come in as signals; the
 * handlers compare them with m_trackIndex and m_patternIndex and pass on what concerns the shown
 * pattern. A request for pitch mode is granted at once or waits for a parameter fetch, and
 * m_isWaitingFetchParams and m_ownFetchPattern hold that wait until handleSynthesisStatusChanged()
 * ends it. The two editor states are connected separately, after the main studio widget has been
 * constructed.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/RIRPatternToolbarModel.h"

#include <QLayout>
#include <QSet>
#include <QWidget>

#include <climits>

#include "Base/Core/Log/QOVLog.h"
#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Project/Track/TrackPatternPair.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/PatternEditToolbar.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace {

const QString kSingerRouterChanged = QStringLiteral("SingerRouterChangedNotification");
// A second call 299 ms after an accepted one is dropped; at 300 ms it goes through.
constexpr qint64 kTabKeyIntervalMs = 300;

MainStudioWidget *mainStudioWidget()
{
    CreateManager *create = CreateManager::instance();
    return create ? create->getMainStudioWidget() : nullptr;
}

// Gives -1 for a null track or a missing project. m_trackIndex is also -1 when nothing is current,
// so a caller comparing the two must rule out negative values, or an unknown track would pass as
// the current one.
int projectIndexOf(const std::shared_ptr<BaseTrack> &track)
{
    const Project *project = Project::instance();
    return project && track ? project->getTrackIndex(track) : -1;
}

} // namespace

// Without a container that has a layout no toolbar is made and nothing is connected. The other
// methods allow for that by testing m_pianoToolBar before they use it.
RIRPatternToolbarModel::RIRPatternToolbarModel(QWidget *container, QObject *parent)
    : RIRAsembleElementModel(parent)
{
    // Registration lets these types travel through queued connections. It comes before the early
    // return, so it happens without a toolbar too.
    qRegisterMetaType<std::shared_ptr<SingTrack>>("std::shared_ptr<SingTrack>");
    qRegisterMetaType<std::pair<int, int>>("std::pair<int,int>");
    if (!container || !container->layout())
        return;

    // The container becomes the parent and deletes the toolbar, which can therefore be gone before
    // this model is.
    m_pianoToolBar = new PatternEditToolbar(container);
    container->layout()->addWidget(m_pianoToolBar.data());
    // Called directly, because onTrackCurrentPatternIndexChanged() would skip a pair equal to the
    // stored one and leave the new toolbar unfilled.
    updatePatternInfo(m_trackIndex, m_patternIndex);

    if (SystemMenuCenter *menu = SystemMenuCenter::instance())
        menu->registerPatternEditToolbar(m_pianoToolBar.data());

    connect(m_pianoToolBar.data(), &PatternEditToolbar::pianoVisibleAskToChange, this,
        [](bool visible, const QString &hand) {
            MainStudioWidget *studio = mainStudioWidget();
            if (!studio)
                return;
            // A request of the user's own recomputes the split from the stored height.
            studio->setPianoVisible(visible, visible && hand.contains(QStringLiteral("hand")));
        });
    connect(m_pianoToolBar.data(), &PatternEditToolbar::showMaxFlag, this, [] {
        if (MainStudioWidget *studio = mainStudioWidget())
            studio->setBottomLayout();
    });
    connect(m_pianoToolBar.data(), &PatternEditToolbar::fetchParamsRequest, this,
        &RIRPatternToolbarModel::onFetchParamsRequest);

    // The signal connected further down reports later changes only, so the first value is fetched
    // here.
    if (const Project *project = Project::instance())
        m_pianoToolBar->setSegmentPerBeatValueLabel(project->pianoCells());

    // The arrangement and the piano roll are built after this module.
    if (CreateManager *create = CreateManager::instance())
        create->runAfterMainStudioWidgetConstructed(this, [this] { connectEditorStates(); });

    if (TimelineGlobalState *global = TimelineGlobalState::instance()) {
        connect(global, &TimelineGlobalState::pianoCellChanged, this,
            &RIRPatternToolbarModel::onPatternEditSpbChanged);
    }
    if (SVSManager *svs = SVSManager::instance()) {
        connect(svs, &SVSManager::synthesisStatusChanged, this,
            &RIRPatternToolbarModel::handleSynthesisStatusChanged);
    }
    if (NotificationCenter *center = NotificationCenter::instance()) {
        center->addObserver(this, kSingerRouterChanged,
            [this](const Notification &notification) { onSingerRouterNotification(notification); });
    }
}

RIRPatternToolbarModel::~RIRPatternToolbarModel()
{
    // The observer's lambda holds a bare pointer to this model, so it has to be removed by hand.
    // The Qt connections end with the object by themselves.
    if (NotificationCenter *center = NotificationCenter::instance())
        center->removeObserver(this);
}

// Can run again when the editor states have been replaced: the old connections are dropped before
// new ones are made, so a signal is not handled twice. Either state may be null, and its group of
// connections is then left out.
void RIRPatternToolbarModel::connectEditorStates()
{
    if (!m_pianoToolBar)
        return;
    TrackViewState *trackState = TrackViewState::aliveObjectIfAny();
    SingPatternEditState *editState = SingPatternEditState::aliveObjectIfAny();
    // The same two objects as last time need no work.
    if (trackState == m_trackState && editState == m_editState)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_stateConnections))
        disconnect(connection);
    m_stateConnections.clear();
    m_trackState = trackState;
    m_editState = editState;

    if (trackState) {
        using S = TrackViewState;
        m_stateConnections
            << connect(trackState, &S::trackSingerChanged, this,
                   [this](std::shared_ptr<SingTrack> track, bool) {
                       // The signal's second argument is not used. A changed singer and a changed
                       // router end in the same handler.
                       onTrackSingerOrRouterChanged(std::move(track));
                   })
            << connect(trackState, &S::trackDefaultLanguageChanged, this,
                   &RIRPatternToolbarModel::onTrackDefaultLanguageChanged)
            << connect(trackState, &S::trackNameChanged, this,
                   &RIRPatternToolbarModel::onTrackNameChanged)
            << connect(trackState, &S::trackColorChanged, this,
                   &RIRPatternToolbarModel::onTrackColorChanged)
            << connect(trackState, &S::currentPatternChanged, this,
                   [this](std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern) {
                       // The signal carries pointers while the handler works with indexes, so the
                       // pair is converted here.
                       onTrackCurrentPatternIndexChanged(
                           TrackPatternPair(track, pattern).getIndexPair());
                   })
            << connect(trackState, &S::patternAdded, this,
                   [this, trackState](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern>) {
                       // The added pattern itself is ignored. What counts is whether its arrival
                       // changed the current indexes, which are therefore read from the state.
                       onTrackCurrentPatternIndexChanged(trackState->currentPatternIdx());
                   })
            << connect(trackState, &S::patternSelectionChanged, this,
                   &RIRPatternToolbarModel::onTrackPatternSelectionChanged)
            << connect(trackState, &S::patternEditExpandAsked, this,
                   [this] {
                       if (m_pianoToolBar)
                           m_pianoToolBar->expandPiano();
                   })
            << connect(trackState, &S::patternNameChanged, this,
                &RIRPatternToolbarModel::onPatternNameChanged);
    }
    if (editState) {
        m_stateConnections
            << connect(editState, &SingPatternEditState::noteSelectionChanged, this,
                   &RIRPatternToolbarModel::syncToolbarLangBtn)
            << connect(editState, &SingPatternEditState::noteLanguageChanged, this,
                   [this, editState](std::shared_ptr<SingNote> note) {
                       // The language button reflects the selected notes, so a change to another
                       // note has no effect on it.
                       if (editState->isNoteSelected(note))
                           syncToolbarLangBtn();
                   });
    }
}

// ---- current pattern ---------------------------------------------------------------------

void RIRPatternToolbarModel::onTrackCurrentPatternIndexChanged(std::pair<int, int> index)
{
    if (!m_pianoToolBar)
        return;
    // Returning on an unchanged pair keeps a repeated signal from resetting the title and the
    // language button.
    if (index.first == m_trackIndex && index.second == m_patternIndex)
        return;
    // The members must be stored before the update, since the update functions read them rather
    // than take the pair as arguments.
    m_trackIndex = index.first;
    m_patternIndex = index.second;
    updatePatternInfo(m_trackIndex, m_patternIndex);
}

// The arguments choose the branch, but the branches look up the pattern through m_trackIndex and
// m_patternIndex. Both must hold the same pair when this is called.
void RIRPatternToolbarModel::updatePatternInfo(int trackIndex, int patternIndex)
{
    if (!m_pianoToolBar)
        return;
    // One missing index is enough to count as no current pattern. The bar is then blanked and its
    // title locked.
    if (trackIndex == -1 || patternIndex == -1) {
        m_showsSegments = false;
        m_pianoToolBar->setTrackAndPatternID(m_trackIndex, m_patternIndex, TrackTypeNS::Empty);
        m_pianoToolBar->setPatternColor(blankColor());
        m_pianoToolBar->setPatternTitle(QString());
        m_pianoToolBar->setLangBtn({});
        m_pianoToolBar->handlePianoFold();
        m_pianoToolBar->setPatternTitleCanEdit(false);
        return;
    }
    const Project *project = Project::instance();
    const std::shared_ptr<BaseTrack> track = project ? project->getTrackAt(trackIndex) : nullptr;
    if (!track) {
        QOV_LOG_WARN << "err: nullptr. Failed to get TRACKPTR.";
        return;
    }
    switch (track->type()) {
    case TrackTypeNS::Sing:
        updateSingPatternInfo();
        break;
    case TrackTypeNS::Audio:
        // A count of 1 stands for the current pattern alone, and the track index is not read in
        // that case.
        updateAudioPatternInfo(1, -1);
        break;
    default:
        // An empty track has nothing to show; the toolbar keeps what it showed.
        break;
    }
}

void RIRPatternToolbarModel::updateSingPatternInfo()
{
    if (!m_pianoToolBar)
        return;
    // Cleared before the title is replaced; while the flag is set, name changes are held back.
    m_showsSegments = false;
    m_pianoToolBar->setTrackAndPatternID(m_trackIndex, m_patternIndex, TrackTypeNS::Sing);
    const std::shared_ptr<SingTrack> track = currentSingTrack();
    if (!track)
        return;
    const std::shared_ptr<SingPattern> pattern = currentSingPattern(track);
    if (!pattern)
        return;
    m_pianoToolBar->setPatternColor(track->color());
    m_pianoToolBar->setPatternTitle(pattern->name());
    m_pianoToolBar->updateUnSupportLanguages();
    // The empty list drops what the previous pattern's selected notes had set.
    // syncToolbarLangBtn() fills it again when the note selection changes.
    m_pianoToolBar->setLangBtn({});
    m_pianoToolBar->handlePianoFold();
    m_pianoToolBar->setPatternTitleCanEdit(true);
}

// Shows either one audio pattern or a summary of several. With 3 and 0 the title counts three
// segments and the colour is that of track 0; with 1 and -1 both come from the current pattern.
void RIRPatternToolbarModel::updateAudioPatternInfo(int count, int trackIndex)
{
    if (!m_pianoToolBar)
        return;
    m_pianoToolBar->setTrackAndPatternID(m_trackIndex, m_patternIndex, TrackTypeNS::Audio);
    QColor color = blankColor();
    QString title;
    const Project *project = Project::instance();
    if (count > 1) {
        title = tr("%1个片段").arg(count);
        // If the index does not lead to an audio track, the blank colour set above stays.
        const auto audioTrack = project
            ? std::dynamic_pointer_cast<AudioTrack>(project->getTrackAt(trackIndex))
            : nullptr;
        if (audioTrack)
            color = audioTrack->color();
    } else {
        const auto audioTrack = project
            ? std::dynamic_pointer_cast<AudioTrack>(project->getTrackAt(m_trackIndex))
            : nullptr;
        if (!audioTrack) {
            QOV_LOG_WARN << "err: nullptr. Failed to get AUDIOTRACKPTR.";
            return;
        }
        const auto pattern
            = std::dynamic_pointer_cast<AudioPattern>(audioTrack->getPatternAt(m_patternIndex));
        if (!pattern) {
            QOV_LOG_WARN << "err: nullptr. Failed to get AUDIOPATTERNPTR.";
            return;
        }
        color = audioTrack->color();
        title = pattern->name();
    }
    // Set after the lookups, so that a failed one leaves the flag unchanged.
    m_showsSegments = count > 1;
    m_pianoToolBar->setPatternColor(color);
    m_pianoToolBar->setPatternTitle(title);
    m_pianoToolBar->setLangBtn({});
    m_pianoToolBar->handlePianoFold();
    // A summary stands for several patterns, so there is no single name to edit.
    m_pianoToolBar->setPatternTitleCanEdit(count < 2);
}

// Matters only while the current pattern is an audio one. A sing pattern keeps its own title
// whatever else is selected.
void RIRPatternToolbarModel::onTrackPatternSelectionChanged()
{
    if (!m_pianoToolBar)
        return;
    const Project *project = Project::instance();
    if (!project
        || !std::dynamic_pointer_cast<AudioPattern>(
            project->getPattern(m_trackIndex, m_patternIndex)))
        return;
    TrackViewState *trackState = TrackViewState::aliveObjectIfAny();
    if (!trackState)
        return;
    // Only audio patterns count, and the one on the lowest track index gives the colour. With
    // audio patterns selected on tracks 4 and 2 and a sing pattern on track 1, count is 2 and
    // leastTrack is 2.
    int count = 0;
    int leastTrack = INT_MAX;
    const QSet<TrackPatternPair> pairs = trackState->partiallySelectedPatterns(true);
    for (const TrackPatternPair &pair : pairs) {
        if (!std::dynamic_pointer_cast<AudioPattern>(pair.pattern))
            continue;
        ++count;
        const int index = projectIndexOf(pair.track);
        // Without the test for a negative index, a track missing from the project would win as the
        // lowest with -1.
        if (index >= 0 && index < leastTrack)
            leastTrack = index;
    }
    // Two or more selected segments get the summary. With fewer, the title is redrawn only if a
    // summary is on show, so an ordinary single selection changes nothing.
    if (count >= 2)
        updateAudioPatternInfo(count, leastTrack);
    else if (m_showsSegments)
        // Narrowed below two: the current pattern's own title again.
        updateAudioPatternInfo(1, -1);
}

// ---- track, pattern and grid changes -----------------------------------------------------

void RIRPatternToolbarModel::onTrackNameChanged(std::shared_ptr<BaseTrack> track)
{
    // A summary does not contain the track's name, so a rename must not overwrite it.
    if (!m_pianoToolBar || m_showsSegments)
        return;
    const auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track);
    // The check for a negative m_trackIndex matters here: a track outside the project gives -1 and
    // would equal it.
    if (!patternTrack || projectIndexOf(track) != m_trackIndex || m_trackIndex < 0)
        return;
    // A pattern without its own name shows a default derived from its track.
    if (const std::shared_ptr<BasePattern> pattern = patternTrack->getPatternAt(m_patternIndex))
        m_pianoToolBar->setPatternTitle(pattern->name());
}

void RIRPatternToolbarModel::onTrackColorChanged(std::shared_ptr<BaseTrack> track)
{
    if (!m_pianoToolBar || !track || m_trackIndex < 0 || projectIndexOf(track) != m_trackIndex)
        return;
    m_pianoToolBar->setPatternColor(track->color());
}

void RIRPatternToolbarModel::onPatternNameChanged(
    std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern)
{
    // The several-segments title stays until the selection or the current pattern changes.
    if (!m_pianoToolBar || m_showsSegments || !track || !pattern || m_trackIndex < 0)
        return;
    // Both indexes are needed, because a pattern index counts within its own track: pattern 0 of
    // another track would pass on the second test alone.
    if (projectIndexOf(track) != m_trackIndex || track->getPatternIndex(pattern) != m_patternIndex)
        return;
    m_pianoToolBar->setPatternTitle(pattern->name());
}

void RIRPatternToolbarModel::onTrackDefaultLanguageChanged(std::shared_ptr<SingTrack> track)
{
    if (!m_pianoToolBar || !track)
        return;
    const Project *project = Project::instance();
    // Compares the track objects, not their indexes. The track is known to be non-null here, so an
    // empty lookup result cannot match it.
    if (!project || project->getTrackAt(m_trackIndex) != track)
        return;
    m_pianoToolBar->setDefaultNoteLanguage(track->defaultLanguage());
}

// A new singer or router may support other languages, so both the unsupported ones and the default
// are refreshed, but only for the current track.
void RIRPatternToolbarModel::onTrackSingerOrRouterChanged(std::shared_ptr<SingTrack> track)
{
    if (!m_pianoToolBar)
        return;
    const Project *project = Project::instance();
    const std::shared_ptr<BaseTrack> current = project ? project->getTrackAt(m_trackIndex) : nullptr;
    if (current != track)
        return;
    // Two null pointers compare equal above, as when a notification without a track arrives while
    // no track is current, so null still has to be ruled out.
    if (!track) {
        QOV_LOG_WARN << "err: nullptr. Failed to get SINGTRACKPTR.";
        return;
    }
    m_pianoToolBar->updateUnSupportLanguages();
    m_pianoToolBar->setDefaultNoteLanguage(track->defaultLanguage());
}

void RIRPatternToolbarModel::onSingerRouterNotification(const Notification &notification)
{
    // A payload of another type becomes a null track, which the handler called below discards.
    const std::shared_ptr<SingTrack> track = notification.payload.canConvert<std::shared_ptr<SingTrack>>()
        ? notification.payload.value<std::shared_ptr<SingTrack>>()
        : nullptr;
    onTrackSingerOrRouterChanged(track);
}

void RIRPatternToolbarModel::onPatternEditSpbChanged()
{
    if (!m_pianoToolBar)
        return;
    // The value is read from the project and not from the signal, which lets reloadModule() call
    // this as well.
    if (const Project *project = Project::instance())
        m_pianoToolBar->setSegmentPerBeatValueLabel(project->pianoCells());
}

// Passes on each language once: three selected notes in two languages give two entries, in no
// fixed order. No selection, or no editor, gives an empty list.
void RIRPatternToolbarModel::syncToolbarLangBtn()
{
    if (!m_pianoToolBar)
        return;
    SingPatternEditState *state = SingPatternEditState::aliveObjectIfAny();
    QSet<LanguageNS::Language> languages;
    if (state) {
        for (const std::shared_ptr<SingNote> &note : state->selectedNotes()) {
            if (note)
                languages.insert(note->language());
        }
    }
    m_pianoToolBar->setLangBtn(languages.values());
}

// ---- panel -------------------------------------------------------------------------------

bool RIRPatternToolbarModel::reloadModule()
{
    // Having no toolbar counts as success, since there is nothing to reload.
    if (!m_pianoToolBar)
        return true;
    m_pianoToolBar->reloadPatternEditToolbar();
    // Reloading the toolbar resets the tools; the grid value is read again separately.
    onPatternEditSpbChanged();
    return true;
}

void RIRPatternToolbarModel::handleTabKey()
{
    if (!m_pianoToolBar)
        return;
    // Every view that takes the key calls here; one press may reach more than one of them.
    if (m_lastTabKey.isValid() && m_lastTabKey.elapsed() < kTabKeyIntervalMs)
        return;
    // Restarted by accepted presses only, so dropped ones do not lengthen the interval. Of presses
    // at 0, 200 and 350 ms, the first and the third take effect.
    m_lastTabKey.start();
    m_pianoToolBar->dealTabKey();
}

void RIRPatternToolbarModel::handleMaxmizePanel()
{
    if (m_pianoToolBar)
        m_pianoToolBar->cancelMaxStatus(true);
}

void RIRPatternToolbarModel::handleDragPanelPosition(const QJsonObject &state)
{
    if (!m_pianoToolBar)
        return;
    // A missing key reads as false, so an empty object passes false to both calls.
    m_pianoToolBar->setToolsHide(state.value(QStringLiteral("isMin")).toBool(false));
    m_pianoToolBar->cancelMaxStatus(state.value(QStringLiteral("isMax")).toBool(false));
}

// ---- tools and the parameter fetch -------------------------------------------------------

void RIRPatternToolbarModel::switchPatternEditTool(
    PianoTools::ToolMode mode, int toolIndex, std::optional<int> subTool)
{
    if (!m_pianoToolBar)
        return;
    // The pen's mode first, so that the click below applies the tool the control now shows.
    if (subTool)
        m_pianoToolBar->changeToolMenu(*subTool);
    // The mode is passed as a plain number and has to match the 0 for note tools and 1 for pitch
    // tools that the toolbar tests for.
    m_pianoToolBar->handleSingPatternEditViewShortcutMsg(int(mode), toolIndex);
}

// The last step of a pitch request, reached either directly from onFetchParamsRequest() or after a
// fetch has ended.
void RIRPatternToolbarModel::enterPitchMode()
{
    if (!m_pianoToolBar)
        return;
    // A note tool picked meanwhile gave the request up.
    if (!m_pianoToolBar->isEnteringPitchMode())
        return;
    SingPatternEditState *state = SingPatternEditState::aliveObject();
    if (!state)
        return;
    // The editor gets the mode before the tool, and the toolbar's flag follows last. Setting that
    // flag ends the waiting state and lets later pitch picks go straight to the editor.
    state->setToolMode(PianoTools::PTM_Pitch);
    state->setPitchModeTool(m_pianoToolBar->generatePitchToolMsg());
    m_pianoToolBar->setPitchMode(true);
}

// Null also when the current track exists but is not a sing track, because the cast fails.
std::shared_ptr<SingTrack> RIRPatternToolbarModel::currentSingTrack() const
{
    const Project *project = Project::instance();
    auto track = project ? std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(m_trackIndex))
                         : nullptr;
    if (!track)
        QOV_LOG_WARN << "err: nullptr. Failed to get SINGTRACKPTR.";
    return track;
}

// Accepts a null track and then returns null, so a caller can pass on the result of a failed
// lookup.
std::shared_ptr<SingPattern> RIRPatternToolbarModel::currentSingPattern(
    const std::shared_ptr<SingTrack> &track) const
{
    auto pattern = track ? std::dynamic_pointer_cast<SingPattern>(track->getPatternAt(m_patternIndex))
                         : nullptr;
    if (!pattern)
        QOV_LOG_WARN << "err: nullptr. Failed to get SINGPATTERNPTR.";
    return pattern;
}

// Has four outcomes for the picked tool: join our running fetch, enter pitch mode at once, queue
// behind someone else's fetch, or start our own.
void RIRPatternToolbarModel::onFetchParamsRequest()
{
    if (!m_pianoToolBar)
        return;
    const std::shared_ptr<SingTrack> track = currentSingTrack();
    if (!track)
        return;
    const std::shared_ptr<SingPattern> pattern = currentSingPattern(track);
    if (!pattern)
        return;
    SVSManager *svs = SVSManager::instance();
    // Another pitch tool picked while our own fetch runs: its end decides for both.
    if (svs && m_isWaitingFetchParams && svs->isFetchingParams()
        && m_ownFetchPattern.lock() == pattern)
        return;
    // With nothing to fetch, or no manager to ask, pitch mode starts right away. An earlier wait
    // is ended first, so that a later status change does not act on it.
    if (!svs || !svs->isNeedFetchParams(pattern)) {
        endFetchWait();
        enterPitchMode();
        return;
    }
    // Set before the fetch starts: status changes can arrive during that call, and
    // handleSynthesisStatusChanged() ignores the request unless this flag is on.
    m_isWaitingFetchParams = true;
    // Leaving m_ownFetchPattern empty marks the running fetch as not ours, which is how
    // handleSynthesisStatusChanged() knows to start one for this pattern later.
    if (svs->isFetchingParams()) {
        // Another fetch holds the manager: ours starts when it ends.
        m_ownFetchPattern.reset();
        // No fetch is started on this path, so the tools are disabled directly instead of through
        // the status change a start brings.
        m_pianoToolBar->setToolButtonsEnabled(false);
        return;
    }
    startOwnFetch(pattern);
}

// Both callers have already made sure that the manager exists and that the pattern needs
// parameters.
void RIRPatternToolbarModel::startOwnFetch(const std::shared_ptr<SingPattern> &pattern)
{
    SVSManager *svs = SVSManager::instance();
    // Stored before the start, because a status change raised inside that call compares this
    // pattern with the current one.
    m_ownFetchPattern = pattern;
    // Its start reports back at once (the tools go disabled); so may an end that comes at once.
    svs->startFetchParams(pattern);
    // An end that came during the call has already cleared the waiting flag through
    // handleSynthesisStatusChanged(). If the flag is still set and nothing is running, the request
    // would otherwise wait forever.
    if (m_isWaitingFetchParams && !svs->isFetchingParams()) {
        // Nothing could start and no status change will come.
        endFetchWait();
        if (m_pianoToolBar) {
            m_pianoToolBar->setToolButtonsEnabled(true);
            // If a note tool has been picked by now, the buttons are already right and are left
            // alone.
            if (m_pianoToolBar->isEnteringPitchMode())
                m_pianoToolBar->recoverCurBtnState();
        }
    }
}

// Both fields are cleared together, so that a leftover pattern cannot make a later fetch look like
// our own.
void RIRPatternToolbarModel::endFetchWait()
{
    m_isWaitingFetchParams = false;
    m_ownFetchPattern.reset();
}

// Moves a waiting request on whenever the manager's status changes. Suppose pattern A asks while B
// is being fetched. When B ends, m_ownFetchPattern is empty, so a fetch for A starts. When that
// ends, A either has its parameters and pitch mode begins, or still lacks them and the note tool
// returns.
void RIRPatternToolbarModel::handleSynthesisStatusChanged()
{
    if (!m_pianoToolBar)
        return;
    SVSManager *svs = SVSManager::instance();
    const bool fetching = svs && svs->isFetchingParams();
    // The tools follow the manager's status even if no request is waiting, so a fetch started
    // elsewhere disables them too.
    m_pianoToolBar->setToolButtonsEnabled(!fetching);
    if (!m_isWaitingFetchParams || fetching)
        return;
    // A note tool chosen while waiting ended the request.
    if (!m_pianoToolBar->isEnteringPitchMode()) {
        // Only the wait is dropped; the note tool is already in use and its button checked.
        endFetchWait();
        return;
    }
    // Looked up again because the current pattern may have changed during the wait. The decision
    // below is about the pattern shown now, not the one that was current when the tool was picked.
    const std::shared_ptr<SingTrack> track = currentSingTrack();
    const std::shared_ptr<SingPattern> pattern = track ? currentSingPattern(track) : nullptr;
    if (!pattern) {
        endFetchWait();
        return;
    }
    // Asks the manager again instead of trusting the end of the fetch, since a fetch can end
    // without bringing the parameters.
    if (!svs || !svs->isNeedFetchParams(pattern)) {
        endFetchWait();
        enterPitchMode();
        return;
    }
    // lock() gives null when no own fetch was recorded or its pattern is gone. Both differ from
    // the current pattern, so a new fetch starts.
    if (m_ownFetchPattern.lock() != pattern) {
        // The fetch that ended was another pattern's: now ours.
        startOwnFetch(pattern);
        return;
    }
    // Our own fetch brought no parameters: back to the note tool.
    endFetchWait();
    // Without this the pitch button would stay checked while the editor still works with the note
    // tool.
    m_pianoToolBar->recoverCurBtnState();
}
