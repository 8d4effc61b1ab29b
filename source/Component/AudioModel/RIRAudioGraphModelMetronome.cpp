/*
 * Builds the metronome's beat list from the project's length and time signature for the audio
 * engine wrapper, and sets up the sampler that sounds piano notes as pitch hints. The beats are
 * computed afresh on each call, so a changed length, tempo or meter reaches the engine when
 * applyMetronomeBeats runs again. The piano samples are loaded by the first played hint, because
 * ensurePianoAsset runs before the note starts.
 */
#include "Component/AudioModel/RIRAudioGraphModel.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Component/AudioModel/AudioEngineWrapper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Project/Project.h"
#include "QOVAudioSDK/ContextBridge.h"

namespace {

constexpr int kTicksPerBeat = 480;
constexpr int kLowestPianoPitch = 40;
constexpr int kHighestPianoPitch = 102;

} // namespace

QList<qov::MetronomeBeat> RIRAudioGraphModel::generateMetronomeBeats() const
{
    const Project *project = Project::instance();
    QList<qov::MetronomeBeat> beats;
    const int duration = project->duration();
    // Division truncates toward zero, so durations from -479 to -1 still give a count of 1. From
    // -480 down the count would be zero or negative, hence the early return.
    if (duration < -(kTicksPerBeat - 1))
        return beats;
    // The beat at tick 0 counts too: 1920 ticks give 1920 / 480 + 1 = 5 beats, at 0, 480, 960,
    // 1440 and 1920.
    const int count = duration / kTicksPerBeat + 1;
    // A project without a time signature would divide by zero: every beat is a downbeat.
    const int beatsPerBar = project->beatsPerBar();
    beats.reserve(count);
    for (int i = 0; i < count; ++i) {
        qov::MetronomeBeat beat;
        beat.time = project->pos2Time(double(i) * kTicksPerBeat);
        // With 4 beats per bar the indices run 0, 1, 2, 3, 0, and index 0 marks the downbeat.
        beat.indexInBar = beatsPerBar > 0 ? i % beatsPerBar : 0;
        beats.append(beat);
    }
    return beats;
}

void RIRAudioGraphModel::applyMetronomeBeats()
{
    AudioEngineWrapper *engine = AudioEngineWrapper::instance();
    // The wrapper is gone only while the program tears down.
    if (!engine || !available())
        return;
    engine->setMetronomeBeats(generateMetronomeBeats());
}

bool RIRAudioGraphModel::setPianoAssetToBackend()
{
    return setPianoAssetToBackend(PathHelper::appendComponent(
        FileManager::getAppResourceFolderPath(), QStringLiteral("piano_asset")));
}

bool RIRAudioGraphModel::setPianoAssetToBackend(const QString &folder)
{
    const QStringList files = QDir(folder).entryList(
        {QStringLiteral("*.wav")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    bool anyPitch = false;
    for (const QString &file : files) {
        bool isNumber = false;
        // Only the last suffix is dropped: "60.wav" counts as a pitch, "60.soft.wav" does not. The
        // loop goes on after a hit so that each misnamed file is logged.
        QFileInfo(file).completeBaseName().toInt(&isNumber, 10);
        if (!isNumber) {
            QOV_LOG_WARN << "Can not determine pitch from filename of" << file;
            continue;
        }
        anyPitch = true;
    }
    if (!anyPitch) {
        QOV_LOG_WARN << "Piano asset files seems to missing. Piano hint will not be functional in "
                        "this session.";
        return false;
    }
    const bool success = qov::ContextBridge::setupSampler(
        QStringHelper::toAudioBackendStr(folder), "wav", kLowestPianoPitch, kHighestPianoPitch);
    QOV_LOG_DEBUG << "piano asset path:" << folder << "success" << (success ? "true" : "false");
    return success;
}

void RIRAudioGraphModel::ensurePianoAsset()
{
    // The flag is set before the attempt, so a failed load is not repeated with the next note.
    if (std::exchange(m_pianoAssetRequested, true))
        return;
    setPianoAssetToBackend();
}

void RIRAudioGraphModel::playNoteHint(int pitch)
{
    ensurePianoAsset();
    qov::ContextBridge::startNote(pitch);
}

void RIRAudioGraphModel::stopNoteHint(int pitch)
{
    qov::ContextBridge::stopNote(pitch);
}
