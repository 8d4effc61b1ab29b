// New sing patterns and the imports through an open dialog: audio files as audio patterns,
// note files of other programs as sing patterns on consecutive sing tracks.
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"

#include <QUndoCommand>

#include <algorithm>
#include <climits>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/PatternFactory.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTimelineScaleXAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/UndoStack/PatternCommands.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Import/AudioImporter.h"
#include "Feature/Import/BaseProjectImporter.h"
#include "Feature/Import/ImportManager.h"

using ForeignProjectIODefines::ForeignProjectFormat;

namespace {

// The shortest room newSingPattern accepts: a gap of 479 ticks before the next pattern creates
// nothing, one of 480 does.
constexpr int kTicksPerBeat = 480;

// The template of a sing track when the project has none to copy: the default singer.
std::shared_ptr<SingTrack> defaultSingTemplate()
{
    // The default singer can be null, in which case the track carries an empty SingerMixInfo. The
    // track is only built here; putting it into the project is left to the callers' undo steps.
    const std::shared_ptr<OfficialSinger> singer = OfficialSinger::defaultSinger();
    return std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
        QStringLiteral("#000000"), singer ? singer->info() : SingerMixInfo()));
}

// The smallest visible begin of the track's patterns of the kind at or after (or, with
// strictly, after) the tick; INT_MAX for none.
template <typename Kind>
int nextVisibleBegin(const std::shared_ptr<PatternTrack> &track, int tick, bool strictly)
{
    // INT_MAX doubles as the start value of the minimum and as the answer for no pattern, so a
    // null track, such as a failed cast by the caller, reads as free space without end.
    int next = INT_MAX;
    if (!track)
        return next;
    track->foreachPattern([&](std::shared_ptr<BasePattern> pattern) {
        if (!std::dynamic_pointer_cast<Kind>(pattern))
            return;
        // Where a pattern becomes visible is its position plus its clip offset: pos 960 with
        // clipPos 240 begins at 1200. Comparing pos alone would count a hidden front part as
        // occupied.
        const int begin = pattern->pos() + pattern->clipPos();
        if (begin > tick || (!strictly && begin == tick))
            next = std::min(next, begin);
    });
    return next;
}

// Takes 64 bits so that a sum past INT_MAX is caught here, before a caller narrows it to int. The
// time comes from the project's own conversion, and an end exactly at kMaxProjectSeconds still
// passes.
bool endsBeyondLimit(qint64 endTick)
{
    return endTick > INT_MAX
        || Project::instance()->pos2Time(double(endTick)) > TrackUtils::kMaxProjectSeconds;
}

// Takes back the newest step and drops it, so that a refused import leaves neither a change
// nor a step to redo.
void dropStepsSince(QUndoStack *stack, int indexBefore)
{
    // Acts only if a step was added since indexBefore and it is the top one, with nothing left to
    // redo above it. Otherwise the undo below would hit an older step that has nothing to do with
    // the import.
    if (stack->index() <= indexBefore || stack->index() != stack->count())
        return;
    // A closed macro is one command, so a single undo takes back the whole import. With
    // indexBefore 5 the index goes from 6 to 5, and command(5) is then the macro just undone.
    stack->undo();
    // An obsolete command is deleted by the redo instead of being redone.
    if (auto *command = const_cast<QUndoCommand *>(stack->command(stack->index()))) {
        // QUndoStack hands out its commands as const, hence the cast above. Marking it obsolete
        // before the redo matters: a plain redo would carry out the import again.
        command->setObsolete(true);
        stack->redo();
    }
}

} // namespace

void TrackGraphicsScene::openImportFileDialog(const QString &caption, const QString &filter,
    const std::function<void(const QString &path)> &onSelected)
{
    // Without a manager the dialog simply has no parent widget. The callback may be given an empty
    // path, which both callers in this file test for.
    CreateManager *create = CreateManager::instance();
    FileDialogs::open(create ? create->getMainStudioWidget() : nullptr, FileDialogs::Mode::Open,
        caption, QString(), filter, this, onSelected);
}

// ---- new sing pattern ----------------------------------------------------------------------

void TrackGraphicsScene::newSingPattern(
    std::shared_ptr<SingTrack> track, int tick, PatternSelectionSnapshot before)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    if (!m_trackState || !stack || !track || tick < 0)
        return;
    // A negative index means the track is not part of the project, for example because it was
    // removed since the caller picked it up.
    const int index = Project::instance()->getTrackIndex(track);
    if (index < 0)
        return;
    // Not strict: a pattern that begins exactly at the tick gives next == tick, so the length
    // becomes 0 and nothing is created on top of it.
    const qint64 next = nextVisibleBegin<SingPattern>(track, tick, false);
    // Four bars, or less if the next sing pattern comes sooner. With bars of 1920 ticks, tick 0
    // and a pattern at 5000, the length is 5000 instead of 7680.
    const qint64 length = std::min<qint64>(
        4 * qint64(RIRTimelineScaleXAxisCalculator::getBarTickCount()), next - tick);
    if (length < kTicksPerBeat)
        return;
    if (endsBeyondLimit(tick + length)) {
        QOVRouterToast::show(tr("操作后播放时长超过了数量限制，请减少到限制范围内再操作。"),
            QOVRouterToast::Normal, 3.0);
        return;
    }
    // Narrowing the length to int loses nothing, since the limit check above has already refused
    // an end past INT_MAX.
    const std::shared_ptr<BasePattern> pattern
        = PatternFactory::create(std::make_shared<SingPatternInfo>(tick, int(length)));
    if (!pattern)
        return;

    // One parent makes selection and pattern a single undo step. Children redo in the order of
    // construction and undo in reverse, so the old selection returns after the pattern is gone,
    // and the new one is set once the pattern exists.
    auto *parent = new QUndoCommand;
    PatternSelectCommand::constructUndoOnlySide(m_trackState, before, parent);
    new PatternAddCommand(m_trackState, track, pattern, parent);
    PatternSelectionSnapshot after;
    after.trackIndex = index;
    after.pattern = pattern;
    // The new selection spans the pattern's full length on its own row, given as the same first
    // and last track index.
    after.horizontalRange = {double(pattern->pos()), double(pattern->pos() + pattern->dur())};
    after.verticalRange = {index, index};
    PatternSelectCommand::constructRedoOnlySide(m_trackState, after, parent, false);
    // Pushing runs the commands, so the pattern is in the project only from here on; the project
    // is expanded afterwards to make room for its end.
    stack->push(parent);
    m_trackState->expandProjectWhenNeeded(pattern->pos() + pattern->dur());
}

// ---- audio ---------------------------------------------------------------------------------

void TrackGraphicsScene::askAudioImport(std::shared_ptr<BaseTrack> track, int tick)
{
    ImportManager *manager = ImportManager::instance();
    const std::shared_ptr<AudioImporter> importer = manager ? manager->audioImporter() : nullptr;
    if (!importer)
        return;
    // The track is captured as a shared pointer and stays alive while the dialog is open. Its
    // index is looked up only after a file is chosen, because rows may have moved by then.
    openImportFileDialog(
        tr("导入音频"), importer->fileDialogFilter(), [this, track, tick](const QString &path) {
            if (Navigator *navigator = Navigator::instance())
                navigator->bringUpTopWidget();
            // An empty path means no file was chosen; the window is brought up in either case.
            if (!path.isEmpty())
                importAudioFile(path, track, tick);
        });
}

void TrackGraphicsScene::importAudioFile(
    const QString &path, const std::shared_ptr<BaseTrack> &track, int tick)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    QOVClipboard *clipboard = QOVClipboard::instance();
    ImportManager *manager = ImportManager::instance();
    const std::shared_ptr<AudioImporter> importer = manager ? manager->audioImporter() : nullptr;
    if (!m_trackState || !stack || !clipboard || !importer)
        return;
    if (!importer->canImport(path)) {
        QOVRouterToast::show(tr("无法加载音频 %1。").arg(path), QOVRouterToast::Normal, 3.0);
        return;
    }
    // Passing canImport does not guarantee a pattern, so the result is tested again and a failure
    // gives the same message.
    const std::shared_ptr<AudioPattern> pattern = importer->import(path, tick);
    if (!pattern) {
        QOVRouterToast::show(tr("无法加载音频 %1。").arg(path), QOVRouterToast::Normal, 3.0);
        return;
    }
    Project *project = Project::instance();
    // No track means a new row below the last one: with 3 tracks the index is 3, a row that exists
    // only after the prepare step.
    const int index = track ? project->getTrackIndex(track) : project->trackCount();
    if (index < 0)
        return;
    // The row must be made into an audio track first if it is new or of another type that can be
    // converted. For an audio track this is false and the row is used as it is.
    const bool prepare = !track || TrackUtils::notSameButCanConvertTrack(track, TrackTypeNS::Audio);
    const auto existingAudio = std::dynamic_pointer_cast<AudioTrack>(track);
    // Checked before any step: a refused import leaves the history as it was.
    if (!prepare && !existingAudio) {
        QOVRouterToast::show(tr("无法完成操作，因为目标中有不兼容的轨道，或播放时长超过了限制。"),
            QOVRouterToast::Normal, 3.0);
        return;
    }
    // Strict here: a pattern beginning at the tick itself does not shorten the new one, only a
    // later one does. For a new or converted row existingAudio is null and there is no bound.
    const int next = nextVisibleBegin<AudioPattern>(existingAudio, tick, true);
    // Cuts the audio where the next pattern begins: at tick 1000 with a neighbour at 3000, a clip
    // of 5000 ticks is shortened to 2000. The limit check below must follow, as it uses the cut
    // length.
    if (next != INT_MAX && next - tick < pattern->clipDur())
        pattern->setClipDur(next - tick);
    if (endsBeyondLimit(qint64(tick) + pattern->clipDur())
        || project->getContentRealDurationInTime() > TrackUtils::kMaxProjectSeconds) {
        QOVRouterToast::show(tr("操作后播放时长超过了数量限制，请减少到限制范围内再操作。"),
            QOVRouterToast::Normal, 3.0);
        return;
    }

    // Remembered before the macro opens, so that dropStepsSince can tell afterwards whether a step
    // was added.
    const int indexBefore = stack->index();
    // Everything pushed until endMacro, the prepared track and the paste alike, becomes one step
    // for the user.
    stack->beginMacro(QString());
    if (prepare) {
        const auto audioTemplate = std::make_shared<AudioTrack>(
            std::make_shared<AudioTrackInfo>(QStringLiteral("#000000")));
        auto *parent = new QUndoCommand;
        TrackUtils::prepareTrackFor(
            index, audioTemplate, m_trackState, parent, LanguageNS::Language(-1), true);
        // An empty step would only take an undo press.
        if (parent->childCount() > 0)
            stack->push(parent);
        else
            delete parent;
    }
    PatternClip clip;
    PatternClip::Entry entry;
    entry.info = pattern->info();
    // Read only after the prepare step was pushed: before that, the row may not exist or may still
    // hold the track of the other type.
    entry.track = project->getTrackAt(index);
    entry.trackIndex = 0;
    clip.patterns.append(entry);
    clip.fillSelectionRangeByContent();
    // pastePattern is given only a row and a tick, so the clip has to reach it through the
    // clipboard. Saving and restoring around the call keeps the user's own copied content from
    // being replaced by the import.
    clipboard->saveState();
    clipboard->setPatterns(clip);
    const bool ok = pastePattern(index, tick);
    clipboard->restoreState();
    // The macro has to be closed before dropStepsSince runs, because QUndoStack refuses to undo
    // while a macro is being composed.
    stack->endMacro();
    if (!ok)
        dropStepsSince(stack, indexBefore);
}

// ---- note files of other programs ----------------------------------------------------------

void TrackGraphicsScene::askProjectImport(
    ForeignProjectFormat format, std::shared_ptr<BaseTrack> track, int tick)
{
    ImportManager *manager = ImportManager::instance();
    const std::shared_ptr<BaseProjectImporter> importer
        = manager ? manager->getImporterFor(format) : nullptr;
    if (!importer) {
        QOV_LOG_WARN << "no importer for format" << int(format);
        return;
    }
    // Only the format is captured, not the importer; the import manager is asked again by format
    // once a path is there.
    openImportFileDialog(tr("导入 %1").arg(importer->formatName()), importer->fileDialogFilter(),
        [this, track, tick, format](const QString &path) {
            if (Navigator *navigator = Navigator::instance())
                navigator->bringUpTopWidget();
            if (!path.isEmpty())
                doImportForeignProject(path, track, tick, format);
        });
}

// This and the three methods below differ only in the format they pass on; dialog, checks and
// import are shared.
void TrackGraphicsScene::askMidiImport(std::shared_ptr<BaseTrack> track, int tick)
{
    askProjectImport(ForeignProjectFormat::MIDI, std::move(track), tick);
}

void TrackGraphicsScene::askUfDataImport(std::shared_ptr<BaseTrack> track, int tick)
{
    askProjectImport(ForeignProjectFormat::UfData, std::move(track), tick);
}

void TrackGraphicsScene::askQovImport(std::shared_ptr<BaseTrack> track, int tick)
{
    askProjectImport(ForeignProjectFormat::PieceFile, std::move(track), tick);
}

void TrackGraphicsScene::askQOVSImport(std::shared_ptr<BaseTrack> track, int tick)
{
    askProjectImport(ForeignProjectFormat::QOVS, std::move(track), tick);
}

void TrackGraphicsScene::doImportForeignProject(
    const QString &path, std::shared_ptr<BaseTrack> track, int tick, ForeignProjectFormat format)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    QOVClipboard *clipboard = QOVClipboard::instance();
    ImportManager *manager = ImportManager::instance();
    // Besides missing services, a pattern drag in progress also stops the import, since it would
    // change tracks and patterns under the drag.
    if (!m_trackState || !stack || !clipboard || !manager || m_currPatternDragActionSource)
        return;
    Project *project = Project::instance();
    const int start = track ? project->getTrackIndex(track) : project->trackCount();
    if (start < 0)
        return;
    const bool prepare = !track || TrackUtils::notSameButCanConvertTrack(track, TrackTypeNS::Sing);
    std::shared_ptr<PatternTrack> singTemplate;
    if (prepare) {
        // A new or converted row takes after a sing track the project already has; the default
        // singer is used only if none is found.
        singTemplate = TrackUtils::getLastSingTrackFromProject(start);
        if (!singTemplate)
            singTemplate = defaultSingTemplate();
    }

    // The languages of the rows the patterns will land on, the prepared one included.
    QList<LanguageNS::Language> languages;
    LanguageNS::Language current = LanguageNS::Language::CHN;
    // Runs at least once, even for a row below the last track: with 3 tracks and start 3 the bound
    // is 4, so the prepared row still gets its language.
    for (int row = start; row < std::max(project->trackCount(), start + 1); ++row) {
        std::shared_ptr<BaseTrack> at = project->getTrackAt(row);
        if (row == start && prepare)
            at = singTemplate;
        // A row that is not a sing track repeats the language of the nearest sing row before it in
        // this loop, or CHN if there was none, so the list has one entry for each row.
        if (const auto sing = std::dynamic_pointer_cast<SingTrack>(at))
            current = sing->defaultLanguage();
        languages.append(current);
    }

    bool balanced = false;
    const ProjectParseResult result
        = manager->importProject(path, format, languages, &balanced, QString());
    if (!result.isValid()) {
        QOVRouterToast::show(tr("无法导入 %1。").arg(path), QOVRouterToast::Normal, 3.0);
        return;
    }
    if (result.patterns.isEmpty()) {
        QOVRouterToast::show(
            tr("没有在 %1 里找到有效的音符序列信息。").arg(path), QOVRouterToast::Normal, 3.0);
        return;
    }

    // The limits, before any step: a refused import leaves the history as it was.
    int singTracks = project->getSingTrackCount();
    // The earliest visible begin among the patterns. It is the point that lands on the tick, and
    // the others keep their distance to it.
    int anchor = INT_MAX;
    for (const auto &record : result.patterns)
        anchor = std::min(anchor, record->pos + record->clipPos);
    bool tooLong = project->getContentRealDurationInTime() > TrackUtils::kMaxProjectSeconds;
    for (qsizetype i = 0; i < result.patterns.size(); ++i) {
        const std::shared_ptr<BaseTrack> at = project->getTrackAt(start + int(i));
        // Pattern i goes to row start + i. Rows that are missing or can be converted add a sing
        // track, existing sing rows add none: starting at the last of 3 sing tracks, 4 patterns
        // bring the total to 6.
        if (!at || TrackUtils::notSameButCanConvertTrack(at, TrackTypeNS::Sing)) {
            ++singTracks;
        } else if (at->type() != TrackTypeNS::Sing) {
            QOVRouterToast::show(
                tr("无法完成操作，因为目标中有不兼容的轨道，或播放时长超过了限制。"),
                QOVRouterToast::Normal, 3.0);
            return;
        }
        const auto &record = result.patterns.at(i);
        // With the earliest begin at 960 and tick 4800, a pattern visible from 1920 for 480 ticks
        // ends at 4800 + 1920 + 480 - 960 = 6240. The leading qint64 makes the whole sum 64 bits
        // wide.
        tooLong = tooLong
            || endsBeyondLimit(
                qint64(tick) + record->pos + record->clipPos + record->clipDur - anchor);
    }
    if (tooLong) {
        QOVRouterToast::show(tr("操作后播放时长超过了数量限制，请减少到限制范围内再操作。"),
            QOVRouterToast::Normal, 3.0);
        return;
    }
    if (!TrackUtils::checkCanAppendNewSingTrackAndToastIfNeeded(
            singTracks, tr("操作后歌手轨道数量超过了数量限制，请减少到限制范围内再操作。")))
        return;

    const int indexBefore = stack->index();
    stack->beginMacro(QString());
    if (prepare) {
        auto *parent = new QUndoCommand;
        // Only the first row is prepared here. This has to run before the loop below, which looks
        // up the track at each row.
        TrackUtils::prepareTrackFor(
            start, singTemplate, m_trackState, parent, LanguageNS::Language(-1), false);
        if (parent->childCount() > 0)
            stack->push(parent);
        else
            delete parent;
    }
    PatternClip clip;
    for (qsizetype i = 0; i < result.patterns.size(); ++i) {
        const int row = start + int(i);
        // A row that holds no sing track yet borrows one for its entry: the last sing track found
        // in the project, else the default.
        std::shared_ptr<PatternTrack> target
            = std::dynamic_pointer_cast<SingTrack>(project->getTrackAt(row));
        if (!target)
            target = TrackUtils::getLastSingTrackFromProject(row);
        if (!target)
            target = defaultSingTemplate();
        PatternClip::Entry entry;
        entry.info = result.patterns.at(i);
        entry.track = target;
        entry.trackIndex = row;
        clip.patterns.append(entry);
    }
    clip.fillSelectionRangeByContent();
    clipboard->saveState();
    clipboard->setPatterns(clip);
    const bool ok = pastePattern(start, tick);
    clipboard->restoreState();
    stack->endMacro();
    if (!ok) {
        dropStepsSince(stack, indexBefore);
        return;
    }
    // Told only after the paste succeeded, so a refused import does not report changes to notes
    // that were never added.
    if (balanced)
        QOVRouterToast::show(
            tr("已经自动均衡了外源工程中的重叠音符。"), QOVRouterToast::Normal, 3.0);
    // Comes after the macro is closed, so a tempo change accepted here does not become part of the
    // import's own step.
    TrackUtils::tryAskUserTempoChangeForMidi(m_trackState, result.tempos, tick);
}
