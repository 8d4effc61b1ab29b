// The arrangement state's recording: arming, takes and the input settings of a track.
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include <QDir>
#include <QFileInfo>

#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Component/Router/QOVRouterToast.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternRecordPreviewGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/MainWindow/MainStudioWidget.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/RIRAssembler.h"

namespace {

// Used both to find the folder a take is written to and to register the finished name, so the two
// must stay the same.
const QString kRecordFolder = QStringLiteral("Record");
// Track names reach file names; a long one would run into the file system's limit.
constexpr int kMaxTrackNameInFileName = 64;

// The track's name as a file-name part: no separators, no "..", no control characters.
QString fileNamePartOf(const QString &name)
{
    QString part;
    part.reserve(name.size());
    for (const QChar c : name) {
        // Each such character turns into one underscore, so the length stays the same: "a/b"
        // becomes "a_b".
        const bool unsafe = c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c.category() == QChar::Other_Control;
        part.append(unsafe ? QChar(QLatin1Char('_')) : c);
    }
    // A single dot is allowed. Three dots become "_.", because the first pair is replaced and the
    // third dot stays.
    while (part.contains(QLatin1String("..")))
        part.replace(QLatin1String(".."), QLatin1String("_"));
    if (part.size() > kMaxTrackNameInFileName) {
        // If index 63 holds the first half of a surrogate pair, its second half sits at index 64
        // and would be cut off, so only 63 units are kept.
        int size = kMaxTrackNameInFileName;
        // Never half a character.
        if (part.at(size - 1).isHighSurrogate())
            --size;
        part.truncate(size);
    }
    return part;
}

// Compares the parent folder of the path with the folder itself, both made absolute and cleaned.
// For the folder /p/Record, /p/Record/a.wav passes, while /p/Record/x/a.wav and /p/a.wav don't.
// Only the texts are compared; links aren't resolved.
bool liesDirectlyIn(const QString &path, const QString &folder)
{
    return QDir::cleanPath(QFileInfo(path).absolutePath())
        == QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

// Meant to run once per state: the connections aren't unique, so a second call would deliver each
// engine signal twice. Without an engine nothing is connected.
void TrackViewState::connectRecording()
{
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    if (!engine)
        return;
    connect(engine, &RIRAudioEngine::isRecordingChanged, this, &TrackViewState::isRecordingChanged);
    connect(engine, &RIRAudioEngine::recordStopped, this, &TrackViewState::onRecordStopped);
    // Without an input device nothing can be recorded: the armed track says so.
    connect(engine, &RIRAudioEngine::currentInputAudioDeviceChanged, this,
        [this](const QString &deviceName) {
            if (!deviceName.isEmpty())
                return;
            if (const std::shared_ptr<AudioTrack> target = recordTargetTrack())
                setTrackRecordingState(target, false);
        });
}

// The armed state lives on the tracks and is looked up afresh on each call, so there is no cached
// target here to keep in step.
std::shared_ptr<AudioTrack> TrackViewState::recordTargetTrack() const
{
    return Project::instance()->findAudioTrackIf(
        [](std::shared_ptr<AudioTrack> track) { return track->record(); });
}

int TrackViewState::recordTargetTrackIdx() const
{
    const std::shared_ptr<AudioTrack> track = recordTargetTrack();
    return track ? Project::instance()->getTrackIndex(track) : -1;
}

bool TrackViewState::isRecording() const
{
    const RIRAudioEngine *engine = RIRAudioEngine::instance();
    return engine && engine->isRecording();
}

// Keeps at most one track armed. Every armed track is disarmed first, then the given one is armed
// if asked, and each real change emits its own trackRecordChanged. Null, a track type that can't
// record and an unchanged state are ignored.
void TrackViewState::setTrackRecordingState(const std::shared_ptr<BaseTrack> &track, bool record)
{
    if (!track || !TrackUtils::isTrackTypeSupportingRecording(track) || track->record() == record)
        return;
    Project::instance()->foreachTrack([this](std::shared_ptr<BaseTrack> other) {
        if (!TrackUtils::isTrackTypeSupportingRecording(other) || !other->record())
            return;
        other->setRecord(false);
        emit trackRecordChanged(other);
    });
    // When disarming, the loop has normally cleared this track already, so nothing is emitted
    // twice. When arming, this is the step that does it.
    if (track->record() != record) {
        track->setRecord(record);
        emit trackRecordChanged(track);
    }
}

// Picks a free file name, starts the engine and only then puts a preview item into the scene. The
// take becomes a real pattern later, in onRecordStopped().
void TrackViewState::startRecording(int pos)
{
    const std::shared_ptr<AudioTrack> target = recordTargetTrack();
    TrackGraphicsScene *s = scene();
    RIRAudioEngine *engine = RIRAudioEngine::instance();
    // A take needs an armed track to go to and the scene to become a pattern in.
    if (!target || !s || !engine || engine->isRecording()) {
        QOV_LOG_WARN << "startRecording ignored: target" << bool(target) << "scene" << bool(s);
        return;
    }
    // Remembered for the whole take: onRecordStopped() places the pattern on this track even if
    // another one has been armed meanwhile.
    m_recordTarget = target;

    Project *project = Project::instance();
    const QString folder
        = RIRProjectIO::instance()->getExactProjectSamplesFolderPath(kRecordFolder);
    const QString trackName = fileNamePartOf(target->rawName());
    QString baseName;
    QString path;
    // An earlier take (or any file) under the name is never overwritten.
    do {
        // Each pass asks the project for a new index, and the loop relies on getting a different
        // one. Index 3 and a track named "Lead" give the translated prefix followed by "_3_Lead".
        baseName = QStringLiteral("%1_%2").arg(tr("录音")).arg(project->getNewRecordPatternIndex());
        if (!trackName.isEmpty())
            baseName += QStringLiteral("_%1").arg(trackName);
        // Both values go into a single arg() call, so a "%2" that happens to be in the folder's
        // name isn't taken for a placeholder.
        path = QStringLiteral("%1/%2.wav").arg(folder, baseName);
    } while (QFileInfo::exists(path));
    m_recordFilePath = path;

    // The path is checked first, so the engine is never asked to write outside the record folder.
    // Either failure resets the top bar and tells the user.
    if (!liesDirectlyIn(path, folder) || !engine->startRecording(path)) {
        QOV_LOG_WARN << "startRecording failed:" << path;
        handleResetRecordState();
        QOVRouterToast::show(
            tr("录音失败，请检查输入设备与通道设置！"), QOVRouterToast::Error, 3.0);
        return;
    }
    // Registered only once the engine has started, so a failed start leaves no entry for a file
    // that was never recorded.
    RIRProjectIO::instance()->registerGeneratedSampleInSession(
        kRecordFolder, baseName + QStringLiteral(".wav"));

    // Only one preview item is tracked, so one left from an earlier take has to go before the
    // pointer is overwritten.
    removeRecordPreviewItem();
    auto *item
        = new PatternRecordPreviewGraphicsObject(s->scaleCalcX(), s->scaleCalcY(), this, target);
    // This pointer also marks a take as waiting to be placed: onRecordStopped() does nothing while
    // it is null.
    m_recordPreviewItem = item;
    // The item starts with length 0. If it is still 0 when recording stops, the take counts as
    // empty.
    item->setRecordingPreviewGeometry(pos, 0);
    item->setPreviewName(baseName);
    s->addPatternItem(item);
}

// Only asks the engine to stop. Placing the take is left to onRecordStopped(), which also runs
// when the engine stops for another reason and emits recordStopped.
void TrackViewState::stopRecording()
{
    if (RIRAudioEngine *engine = RIRAudioEngine::instance(); engine && engine->isRecording())
        engine->stopRecording();
}

PatternRecordPreviewGraphicsObject *TrackViewState::recordPreviewItem() const
{
    return m_recordPreviewItem.data();
}

// Any link in the chain from the create manager to the top bar may be null; then there is no top
// bar to reset and the call does nothing.
void TrackViewState::handleResetRecordState()
{
    CreateManager *create = CreateManager::instance();
    MainStudioWidget *studio = create ? create->getMainStudioWidget() : nullptr;
    RIRAssembler *assembler = studio ? studio->assembler() : nullptr;
    if (RIRTopbarModel *topbar = assembler ? assembler->topbarModel() : nullptr)
        topbar->handleResetRecordState();
}

// Turns the preview item into an audio pattern. Position and length come from the item, so it must
// stay until they have been read and is removed last, whether or not a pattern was placed.
void TrackViewState::onRecordStopped()
{
    PatternRecordPreviewGraphicsObject *item = m_recordPreviewItem.data();
    if (!item)
        return;
    Project *project = Project::instance();
    // The row is looked up now and not at the start, since tracks may have been moved or deleted
    // while recording.
    const int row = m_recordTarget ? project->getTrackIndex(m_recordTarget) : -1;
    const int length = item->viewDur(false);
    const int start = item->viewPos(false);
    TrackGraphicsScene *s = scene();
    QOVClipboard *clipboard = QOVClipboard::instance();
    if (row < 0) {
        QOVRouterToast::show(tr("录音被中断，因为录音轨道已被删除。"), QOVRouterToast::Normal, 3.0);
    } else if (length <= 0) {
        // Stopped before any sound arrived: nothing to place.
        QOV_LOG_INFO << "empty take not placed:" << m_recordFilePath;
    } else if (s && clipboard) {
        // The take is placed by pasting, which needs the shared clipboard. The user's own content
        // is saved first and restored after the paste; leaving out either step would lose it.
        clipboard->saveState();
        const auto info
            = std::make_shared<AudioPatternInfo>(QFileInfo(m_recordFilePath).completeBaseName(), 0,
                length, 0, length, true, m_recordFilePath, 0.0f, BeatAnalyseData());
        PatternClip clip;
        PatternClip::Entry entry;
        entry.info = info;
        entry.track = m_recordTarget;
        // The clip describes one row, numbered 0. The real row and start position are given to
        // pastePattern().
        entry.trackIndex = 0;
        clip.patterns.append(entry);
        clip.horizontalRange = {0.0, double(length)};
        clip.verticalRange = {0, 0};
        clipboard->setPatterns(clip);
        s->pastePattern(row, start);
        clipboard->restoreState();
    }
    removeRecordPreviewItem();
}

// Can be called with no item, and a second call does nothing, as the pointer is cleared first. The
// item leaves the scene before deleteLater(), which deletes it once control is back in the event
// loop.
void TrackViewState::removeRecordPreviewItem()
{
    PatternRecordPreviewGraphicsObject *item = m_recordPreviewItem.data();
    m_recordPreviewItem.clear();
    if (!item)
        return;
    if (TrackGraphicsScene *s = scene())
        s->removePatternItem(item);
    item->deleteLater();
}

// Written straight to the track without an undo command, and announced only if the value differs.
// setTrackListen() follows the same rule.
void TrackViewState::setTrackChannel(const std::shared_ptr<BaseTrack> &track, int channel)
{
    if (!track || track->channel() == channel)
        return;
    track->setChannel(channel);
    emit trackChannelChanged(track);
}

void TrackViewState::setTrackListen(const std::shared_ptr<BaseTrack> &track, bool listen)
{
    if (!track || track->listen() == listen)
        return;
    track->setListen(listen);
    emit trackListenChanged(track);
}
