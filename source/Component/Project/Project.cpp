/*
 * Holds the open project: its track list, colour counter, grid cells, loop and master gain.
 * changeProject fills the instance from a record and getProjectInfo writes one back, so a value
 * added to one belongs in the other. Tracks are added, removed and looked up by index or pointer,
 * and an index out of range gives null rather than a failure. The walks over tracks go through
 * tracksSnapshot or the derived-track templates, and the track count and content length are built
 * on the latter.
 */
#include "Component/Project/Project.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>

#include <algorithm>
#include <limits>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"

// getNewTrackColor deals these in order. Its position, m_colorIndex, is part of the project
// record, so reordering the list changes the next colour of stored projects. Each entry has a
// matching key in subColors.
const QList<QString> Project::colors {QStringLiteral("#B17EF3"), QStringLiteral("#DA9DE3"),
    QStringLiteral("#DD88D5"), QStringLiteral("#F57DB7"), QStringLiteral("#DD8585"),
    QStringLiteral("#EBAC99"), QStringLiteral("#F4A070"), QStringLiteral("#F1C970"),
    QStringLiteral("#C0CF63"), QStringLiteral("#99F07B"), QStringLiteral("#70D4B1"),
    QStringLiteral("#91BCDC"), QStringLiteral("#96AFEF"), QStringLiteral("#979AE4")};

// Keys are in upper case because getSubColor looks up the upper-cased name; a lower-case key would
// never be found.
const QHash<QString, QString> Project::subColors {
    {QStringLiteral("#DD8585"), QStringLiteral("#944949")},
    {QStringLiteral("#EBAC99"), QStringLiteral("#955D4C")},
    {QStringLiteral("#F4A070"), QStringLiteral("#955C3D")},
    {QStringLiteral("#F1C970"), QStringLiteral("#907536")},
    {QStringLiteral("#C0CF63"), QStringLiteral("#8D9A40")},
    {QStringLiteral("#99F07B"), QStringLiteral("#5B8F49")},
    {QStringLiteral("#70D4B1"), QStringLiteral("#4D987D")},
    {QStringLiteral("#91BCDC"), QStringLiteral("#517A98")},
    {QStringLiteral("#96AFEF"), QStringLiteral("#596A96")},
    {QStringLiteral("#979AE4"), QStringLiteral("#63659B")},
    {QStringLiteral("#B17EF3"), QStringLiteral("#6C4998")},
    {QStringLiteral("#DA9DE3"), QStringLiteral("#906697")},
    {QStringLiteral("#DD88D5"), QStringLiteral("#8D5187")},
    {QStringLiteral("#F57DB7"), QStringLiteral("#A44B76")}};

namespace {

QString currentUserId()
{
    const UserPlugin *user = UserPlugin::instance();
    return user ? user->getUid() : QString();
}

// A record of another owner keeps no reference into that owner's voice-mix library and no
// seed this installation cannot sing with. Returns whether a seed was dropped.
bool detachFromOtherOwner(const QList<std::shared_ptr<TrackInfo>> &tracks)
{
    bool seedRemoved = false;
    // The records are edited in place through their shared pointers, so this has to run before
    // tracks are built from them.
    for (const auto &track : tracks) {
        const auto sing = std::dynamic_pointer_cast<SingTrackInfo>(track);
        if (!sing)
            continue;
        SingerMixInfo &singer = sing->singer;
        // Relies on the order of SingerState: Saved and every state after it lose their id, while
        // earlier states are left alone.
        if (static_cast<int>(singer.state) >= static_cast<int>(SingerState::Saved)) {
            singer.id = -1;
            singer.state = SingerState::Unsaved;
        }
        // Backwards, because removeAt shifts the entries behind the removed one; a forward walk
        // would skip the next entry.
        for (qsizetype i = singer.composition.size() - 1; i >= 0; --i) {
            if (!SingerSeed::getSingerSeed(singer.composition.at(i).code)) {
                singer.composition.removeAt(i);
                seedRemoved = true;
            }
        }
    }
    return seedRemoved;
}

void showRemovedSeedsDialog()
{
    // Widgets need a widget application; without one (tools, workers) the log must do.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QOV_LOG_WARN << "Unavailable voice seeds were removed from the project's singer mixes";
        return;
    }
    auto *dialog = new CommonAlertDialog(nullptr);
    dialog->setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_warning.svg"));
    dialog->setTitle(QCoreApplication::translate(
        "Project", "该工程的声线混合中存在不可用的声音种子，\n已从配方中剔除。"));
    auto *action = new CommonAlertAction(nullptr);
    action->setStyle(CommonAlertAction::Secondary);
    action->setTitle(QCoreApplication::translate("Project", "知道了"));
    dialog->addAction(action);
    ScreenUtils::moveToMainWidgetCenter(dialog);
    dialog->show();
}

} // namespace

Project *Project::instance()
{
    return singletonInstance<Project>();
}

void Project::setTrackCells(int cells)
{
    // An unchanged value sends no signal, so a listener that sets the same value again cannot
    // start a loop.
    if (m_trackCells == cells)
        return;
    // Stored before the signal, so a slot that reads the project sees the new value. Without a
    // timeline state the value is kept and nothing is sent.
    m_trackCells = cells;
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        Q_EMIT state->trackCellChanged();
}

void Project::setPianoCells(int cells)
{
    if (m_pianoCells == cells)
        return;
    m_pianoCells = cells;
    if (TimelineGlobalState *state = TimelineGlobalState::instance())
        Q_EMIT state->pianoCellChanged();
}

// Takes over only the gain, by way of a temporary Master, so m_master stays the same object.
void Project::setMaster(const std::shared_ptr<MasterInfo> &info)
{
    m_master.setGain(Master(info).gain());
}

int Project::colorCount()
{
    return static_cast<int>(colors.size());
}

// Deals the next colour and advances the counter, which is the caller's when index is given and
// the project's own otherwise. The counter may hold any int on entry: with 14 colours, 16 reads as
// 2 and -1 as 13.
QString Project::getNewTrackColor(int *index)
{
    int &counter = index ? *index : m_colorIndex;
    const int n = colorCount();
    if (counter >= n)
        counter %= n;
    // In C++ a remainder takes the sign of the left side, so -1 % 14 is -1 and adding 14 gives 13.
    // The second % turns the 14 that a multiple such as -14 would give back into 0.
    if (counter < 0)
        counter = ((counter % n) + n) % n;
    const QString color = colors.at(counter);
    // May leave the counter at the colour count; the next call wraps it to 0.
    ++counter;
    return color;
}

// Gives the darker companion of a track colour: from the table when it is listed there, else
// computed in HSV by moving saturation a tenth of the way to full and cutting value to 60 percent.
// Saturation 0.5 and value 1.0 become 0.55 and 0.6.
QString Project::getSubColor(const QString &colorName) const
{
    const auto found = subColors.constFind(colorName.toUpper());
    if (found != subColors.constEnd())
        return found.value();
    // A text that is no colour reads as black, like a track colour that never parsed.
    const QColor color = QColor::fromString(colorName);
    if (!color.isValid())
        return QColor(Qt::black).name(QColor::HexRgb);
    const float s = color.hsvSaturationF();
    // Hue -1 (achromatic) stays achromatic.
    return QColor::fromHsvF(color.hsvHueF(), s + (1.0f - s) * 0.1f, color.valueF() * 0.6f)
        .name(QColor::HexRgb);
}

std::shared_ptr<BaseTrack> Project::addTrack(const std::shared_ptr<BaseTrack> &track)
{
    if (!track) {
        QOV_LOG_WARN << "addTrack: no track";
        return nullptr;
    }
    m_tracks.append(track);
    return track;
}

std::shared_ptr<BaseTrack> Project::insertTrack(int index, const std::shared_ptr<BaseTrack> &track)
{
    if (!track) {
        QOV_LOG_WARN << "insertTrack: no track";
        return nullptr;
    }
    // index may equal the size, which appends; for deleteTrack that position is already out of
    // range.
    if (index < 0 || index > m_tracks.size()) {
        QOV_LOG_WARN << "insertTrack: index" << index << "outside 0 .." << m_tracks.size();
        return nullptr;
    }
    m_tracks.insert(index, track);
    return track;
}

std::shared_ptr<BaseTrack> Project::deleteTrack(int index)
{
    if (index < 0 || index >= m_tracks.size()) {
        QOV_LOG_WARN << "deleteTrack: index" << index << "outside 0 .." << m_tracks.size() - 1;
        return nullptr;
    }
    // The removed track goes to the caller, who can put it back at the same index with
    // insertTrack.
    return m_tracks.takeAt(index);
}

// Tracks are compared by pointer, and only the first match is removed. A track that is not in the
// project gives null without a log entry.
std::shared_ptr<BaseTrack> Project::deleteTrack(const std::shared_ptr<BaseTrack> &track)
{
    const qsizetype index = m_tracks.indexOf(track);
    if (index < 0)
        return nullptr;
    m_tracks.removeAt(index);
    return track;
}

std::shared_ptr<BaseTrack> Project::getTrackAt(int index) const
{
    if (index < 0 || index >= m_tracks.size())
        return nullptr;
    return m_tracks.at(index);
}

bool Project::containsTrack(const std::shared_ptr<BaseTrack> &track) const
{
    return m_tracks.contains(track);
}

int Project::getTrackIndex(const std::shared_ptr<BaseTrack> &track) const
{
    // Gives -1 for a track that is not in the list.
    return int(m_tracks.indexOf(track));
}

std::shared_ptr<BasePattern> Project::getPattern(int trackIndex, int patternIndex) const
{
    // A bad track index and a track of another kind both end as null here, since casting a null
    // pointer gives null.
    const auto track = std::dynamic_pointer_cast<PatternTrack>(getTrackAt(trackIndex));
    if (!track || patternIndex < 0 || patternIndex >= track->patternCount())
        return nullptr;
    return track->getPatternAt(patternIndex);
}

std::shared_ptr<SingPattern> Project::getSingPattern(int trackIndex, int patternIndex) const
{
    return std::dynamic_pointer_cast<SingPattern>(getPattern(trackIndex, patternIndex));
}

// Searches the pattern tracks in order and compares addresses only, so the pattern itself is not
// read. The track index counts all tracks, also those without patterns, so the pair can be passed
// to getPattern.
std::pair<int, int> Project::getIndexForPattern(const BasePattern *pattern) const
{
    if (!pattern)
        return {-1, -1};
    for (qsizetype t = 0; t < m_tracks.size(); ++t) {
        const auto track = std::dynamic_pointer_cast<PatternTrack>(m_tracks.at(t));
        if (!track)
            continue;
        for (int p = 0; p < track->patternCount(); ++p) {
            if (track->getPatternAt(p).get() == pattern)
                return {int(t), p};
        }
    }
    return {-1, -1};
}

std::pair<int, int> Project::getIndexForPattern(
    const std::shared_ptr<const BasePattern> &pattern) const
{
    return getIndexForPattern(pattern.get());
}

// Patterns are numbered from 0: untranslated, the first one of a track named Lead becomes
// Lead_片段_0. A pattern outside the project gives an empty string.
QString Project::getPatternIndexName(const BasePattern *pattern) const
{
    const auto [trackIndex, patternIndex] = getIndexForPattern(pattern);
    if (trackIndex < 0)
        return QString();
    // One arg() call: a "%1" in the track's name stays text.
    return QCoreApplication::translate("Project", "%1_片段_%2")
        .arg(m_tracks.at(trackIndex)->name(), QString::number(patternIndex));
}

QString Project::getPatternIndexName(const std::shared_ptr<const BasePattern> &pattern) const
{
    return getPatternIndexName(pattern.get());
}

std::shared_ptr<PatternTrack> Project::findTrackForPattern(
    const std::shared_ptr<BasePattern> &pattern) const
{
    return findPatternTrackIf([&pattern](std::shared_ptr<PatternTrack> track) {
        return track->containsPattern(pattern);
    });
}

int Project::getSingTrackCount() const
{
    return reduceOnDerivedTracks<int, SingTrack>(
        [](std::shared_ptr<SingTrack>, int &count) { ++count; }, 0);
}

// Finds the latest clip end among the patterns: pos 960, clipPos 480 and clipDur 1920 end at 3360.
// The search starts from 0, so a project without patterns has length 0.
int Project::getContentRealDurationInTick() const
{
    // 64-bit sums: three ticks of a pattern may add up past int.
    const qint64 end = reduceOnDerivedTracks<qint64, PatternTrack>(
        [](std::shared_ptr<PatternTrack> track, qint64 &latest) {
            track->foreachPattern([&latest](std::shared_ptr<BasePattern> pattern) {
                latest = std::max(
                    latest, qint64(pattern->pos()) + pattern->clipPos() + pattern->clipDur());
            });
        },
        qint64(0));
    // The start value keeps end at 0 or above, so only the upper side needs capping before the
    // cast.
    return int(std::min<qint64>(end, std::numeric_limits<int>::max()));
}

double Project::getContentRealDurationInTime() const
{
    return pos2Time(double(getContentRealDurationInTick()));
}

bool Project::checkIfUsedForbiddenLang() const
{
    return reduceOnDerivedTracks<bool, SingTrack>(
        [](std::shared_ptr<SingTrack> track, bool &used) {
            // This callback returns nothing and so cannot stop the reduction; once a hit is found,
            // the tracks still to come return here at once.
            if (used)
                return;
            const QSet<LanguageNS::Language> forbidden = track->singer().forbiddenLanguages();
            // With nothing forbidden for this singer, the notes need not be read.
            if (forbidden.isEmpty())
                return;
            track->foreachPatternBreakable([&](std::shared_ptr<SingPattern> pattern) {
                for (const auto &note : pattern->notes()) {
                    if (forbidden.contains(note->language())) {
                        used = true;
                        // Leaves only the notes of this pattern; the false returned after the loop
                        // is what stops the walk over patterns.
                        break;
                    }
                }
                return !used;
            });
        },
        false);
}

// Loads a record into the one instance in a fixed order: detaching from another owner, settings,
// tempos, tracks, duration, and the dialog last, once the project is filled. info is taken by
// value, but the track records behind its pointers are shared, so detaching changes them for other
// holders too.
void Project::changeProject(ProjectInfo info)
{
    // The owner is compared first; && leaves the records of the same owner untouched.
    const bool seedRemoved
        = currentUserId() != info.singerLibraryId && detachFromOtherOwner(info.tracks);

    Project *project = instance();
    if (!project)
        return;
    project->setBeatsPerBar(info.beatsPerBar);
    // This setter and the next may signal while m_tracks still holds the former tracks, so a slot
    // must not expect the new ones yet.
    project->setTrackCells(info.trackCells);
    project->setPianoCells(info.pianoCells);
    project->m_loop = info.loop;
    project->m_loopStart = info.loopStart;
    project->m_loopEnd = info.loopEnd;
    project->m_colorIndex = info.colorIndex;
    project->m_mergedPatternIndex = info.mergedPatternIndex;
    project->m_recordPatternIndex = info.recordPatternIndex;
    project->m_trackControlPanelW = info.trackControlPanelW;

    project->setMaster(info.master);

    // Sorted before adding: the map moves a first point to tick 0, so records out of tick
    // order would otherwise replace one another.
    project->setTempoInfo(info.tempos);

    // The tempos are already in place when the tracks are created. addTrack refuses null, so a
    // record for which the factory gives no track is left out.
    project->m_tracks.clear();
    for (const auto &record : std::as_const(info.tracks))
        project->addTrack(TrackFactory::create(record));

    project->m_duration = info.duration;

    if (seedRemoved)
        showRemovedSeedsDialog();
}

ProjectInfo Project::getProjectInfo() const
{
    QList<std::shared_ptr<TrackInfo>> tracks;
    tracks.reserve(m_tracks.size());
    // addTrack and insertTrack keep null out of the list, so each entry is used without a check.
    for (const auto &track : m_tracks)
        tracks.append(track->info());
    // Several neighbouring arguments are plain numbers, so a swapped pair would still compile;
    // keep them in the constructor's order.
    return ProjectInfo(currentUserId(), m_duration, m_beatsPerBar, m_trackCells, m_pianoCells,
        m_loop, m_loopStart, m_loopEnd, m_colorIndex, m_mergedPatternIndex, m_recordPatternIndex,
        m_trackControlPanelW, tempoInfo(), m_master.info(), tracks);
}

// Walks tracksSnapshot(), taken once before the first call of f, rather than m_tracks itself, so
// that f may add or delete tracks during the walk.
void Project::foreachTrack(TrackFunction f) const
{
    for (const auto &track : tracksSnapshot())
        f(track);
}

void Project::foreachTrack(IndexedTrackFunction f) const
{
    const auto tracks = tracksSnapshot();
    // The index is the position in the snapshot, which may no longer match m_tracks once f has
    // added or deleted a track.
    for (qsizetype i = 0; i < tracks.size(); ++i)
        f(tracks.at(i), (long long)i);
}

// f returns true to go on and false to stop, the opposite of findTrackIf, where true ends the
// search.
void Project::foreachTrackBreakable(TrackPredicate f) const
{
    for (const auto &track : tracksSnapshot()) {
        if (!f(track))
            return;
    }
}

void Project::foreachTrackBreakable(IndexedTrackPredicate f) const
{
    const auto tracks = tracksSnapshot();
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        if (!f(tracks.at(i), (long long)i))
            return;
    }
}

// Gives the first match in track order and asks about no track after it; null when none matches.
std::shared_ptr<BaseTrack> Project::findTrackIf(TrackPredicate predicate) const
{
    for (const auto &track : tracksSnapshot()) {
        if (predicate(track))
            return track;
    }
    return nullptr;
}

// This and the typed walks after it only name the track class and hand the callable to a template
// that does the work, so a change to the walking itself belongs in the template.
void Project::foreachPatternTrack(std::function<void(std::shared_ptr<PatternTrack>)> f) const
{
    foreachDerivedTrack<PatternTrack>(std::move(f));
}

void Project::foreachPatternTrack(
    std::function<void(std::shared_ptr<PatternTrack>, long long)> f) const
{
    foreachDerivedTrack<PatternTrack>(std::move(f));
}

void Project::foreachPatternTrackBreakable(
    std::function<bool(std::shared_ptr<PatternTrack>)> f) const
{
    foreachDerivedTrackBreakable<PatternTrack>(std::move(f));
}

void Project::foreachPatternTrackBreakable(
    std::function<bool(std::shared_ptr<PatternTrack>, long long)> f) const
{
    foreachDerivedTrackBreakable<PatternTrack>(std::move(f));
}

std::shared_ptr<PatternTrack> Project::findPatternTrackIf(
    std::function<bool(std::shared_ptr<PatternTrack>)> predicate) const
{
    return findDerivedTrackIf<PatternTrack>(std::move(predicate));
}

void Project::foreachSingTrack(std::function<void(std::shared_ptr<SingTrack>)> f) const
{
    foreachDerivedTrack<SingTrack>(std::move(f));
}

// std::function accepts only a callable it can call, so the number of parameters in a lambda picks
// between this overload and the one without an index.
void Project::foreachSingTrack(std::function<void(std::shared_ptr<SingTrack>, long long)> f) const
{
    foreachDerivedTrack<SingTrack>(std::move(f));
}

void Project::foreachSingTrackBreakable(std::function<bool(std::shared_ptr<SingTrack>)> f) const
{
    foreachDerivedTrackBreakable<SingTrack>(std::move(f));
}

void Project::foreachSingTrackBreakable(
    std::function<bool(std::shared_ptr<SingTrack>, long long)> f) const
{
    foreachDerivedTrackBreakable<SingTrack>(std::move(f));
}

std::shared_ptr<SingTrack> Project::findSingTrackIf(
    std::function<bool(std::shared_ptr<SingTrack>)> predicate) const
{
    return findDerivedTrackIf<SingTrack>(std::move(predicate));
}

// std::move passes the callable on without copying what it has captured.
void Project::foreachAudioTrack(std::function<void(std::shared_ptr<AudioTrack>)> f) const
{
    foreachDerivedTrack<AudioTrack>(std::move(f));
}

void Project::foreachAudioTrack(std::function<void(std::shared_ptr<AudioTrack>, long long)> f) const
{
    foreachDerivedTrack<AudioTrack>(std::move(f));
}

void Project::foreachAudioTrackBreakable(std::function<bool(std::shared_ptr<AudioTrack>)> f) const
{
    foreachDerivedTrackBreakable<AudioTrack>(std::move(f));
}

void Project::foreachAudioTrackBreakable(
    std::function<bool(std::shared_ptr<AudioTrack>, long long)> f) const
{
    foreachDerivedTrackBreakable<AudioTrack>(std::move(f));
}

std::shared_ptr<AudioTrack> Project::findAudioTrackIf(
    std::function<bool(std::shared_ptr<AudioTrack>)> predicate) const
{
    return findDerivedTrackIf<AudioTrack>(std::move(predicate));
}
