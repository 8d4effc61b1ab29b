#include "QOVAudioSDK/ContextBridge.h"

#include "DebugLog.h"
#include "EngineMessageThread.h"
#include "FilePath.h"
#include "PianoPlayerManager.h"
#include "ProjectManager.h"
#include "device/AudioDeviceManager.h"
#include "device/InputAudioCallback.h"
#include "device/PluginAudioCallback.h"
#include "process/AudioContext.h"
#include "record/AudioRecorder.h"

#include <cmath>
#include <utility>

namespace qov {

namespace {

AudioContext *current()
{
    return ProjectManager::shared()->getCurrentAudioContext();
}

// What needs sound or the device's blocks wakes the devices of an idle engine: at once when
// the caller goes on to use the device, queued when the first block after it is soon enough.
void wakeDevices()
{
    AudioDeviceManager::sharedManager()->wake();
}

void wakeDevicesSoon()
{
    AudioDeviceManager::sharedManager()->wakeSoon();
}

// Checks the device that plays the project and tries to bring it back; every fault is
// logged and the start goes on whatever the repair achieved. The JUCE managers are only
// touched on the message thread.
void repairOutputDevice()
{
    EngineMessageThread::call([] {
        AudioDeviceManager *devices = AudioDeviceManager::sharedManager();
        juce::AudioDeviceManager &manager = devices->getIsGeneralMode()
            ? devices->getGeneralDeviceManager()
            : devices->getOutputDeviceManager();
        juce::AudioIODevice *device = manager.getCurrentAudioDevice();
        if (!device) {
            QOV_SDK_LOG << "error: no current device and will try restart";
            devices->restartAudioDeviceIfNeeded();
        } else if (!device->isOpen()) {
            QOV_SDK_LOG << "error: device is closed";
            devices->setupAudioDevice();
        } else if (!device->isPlaying()) {
            QOV_SDK_LOG << "error: device is not playing and try playing";
            devices->restartOutputDevicePlay();
        }
    });
}

} // namespace

// --- context -----------------------------------------------------------------------------

void ContextBridge::createAudioContext()
{
    // The graph is built on the engine's message thread: it must be JUCE's message thread
    // before anything in the process asks JUCE for one.
    EngineMessageThread::start();
    ProjectManager::shared()->createAudioContext();
}
void ContextBridge::releaseAudioContext()
{
    ProjectManager::shared()->releaseAudioContext();
}
bool ContextBridge::existsAudioContext()
{
    return current() != nullptr;
}

// --- tracks ------------------------------------------------------------------------------

std::int64_t ContextBridge::addTrack()
{
    EngineMessageThread::start();
    AudioContext *context = current();
    return context ? context->addTrack() : 0;
}

std::int64_t ContextBridge::addSubTrack(std::int64_t parentTrackId)
{
    EngineMessageThread::start();
    AudioContext *context = current();
    return context ? context->addSubTrack(parentTrackId) : 0;
}

bool ContextBridge::removeTrack(std::int64_t trackId)
{
    AudioContext *context = current();
    return context && context->removeTrack(trackId);
}

bool ContextBridge::setTrackMute(std::int64_t trackId, bool mute)
{
    AudioContext *context = current();
    return context && context->setTrackMute(trackId, mute);
}

bool ContextBridge::getTrackMute(std::int64_t trackId)
{
    AudioContext *context = current();
    return context && context->getTrackMute(trackId);
}

void ContextBridge::setTrackVolume(std::int64_t trackId, float gain)
{
    if (AudioContext *context = current())
        context->setTrackVolume(trackId, gain);
}

float ContextBridge::getTrackVolume(std::int64_t trackId)
{
    AudioContext *context = current();
    return context ? context->getTrackVolume(trackId) : 0.0f;
}

void ContextBridge::setPanorama(std::int64_t trackId, float pan)
{
    if (AudioContext *context = current())
        context->setPanorama(trackId, pan);
}

float ContextBridge::getPanorama(std::int64_t trackId)
{
    AudioContext *context = current();
    return context ? context->getPanorama(trackId) : 0.0f;
}

// --- patterns ----------------------------------------------------------------------------

std::int64_t ContextBridge::addPattern(std::int64_t trackId)
{
    AudioContext *context = current();
    return context ? context->addPattern(trackId) : 0;
}

bool ContextBridge::removePattern(std::int64_t trackId, std::int64_t patternId)
{
    AudioContext *context = current();
    return context && context->removePattern(trackId, patternId);
}

bool ContextBridge::setPatternMute(std::int64_t trackId, std::int64_t patternId, bool mute)
{
    AudioContext *context = current();
    return context && context->setPatternMute(trackId, patternId, mute);
}

bool ContextBridge::getPatternMute(std::int64_t trackId, std::int64_t patternId)
{
    AudioContext *context = current();
    return context && context->getPatternMute(trackId, patternId);
}

void ContextBridge::setPatternRange(std::int64_t trackId, std::int64_t patternId,
    double realStartSec, double realEndSec, double playStartSec, double playEndSec)
{
    if (AudioContext *context = current())
        context->setPatternRange(
            trackId, patternId, realStartSec, realEndSec, playStartSec, playEndSec);
}

// --- segments ----------------------------------------------------------------------------

std::int64_t ContextBridge::addSegment(std::int64_t trackId, std::int64_t patternId)
{
    AudioContext *context = current();
    return context ? context->addSegment(trackId, patternId) : 0;
}

bool ContextBridge::removeSegment(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    AudioContext *context = current();
    return context && context->removeSegment(trackId, patternId, segmentId);
}

bool ContextBridge::setSegmentMute(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, bool mute)
{
    AudioContext *context = current();
    return context && context->setSegmentMute(trackId, patternId, segmentId, mute);
}

bool ContextBridge::getSegmentMute(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    AudioContext *context = current();
    return context && context->getSegmentMute(trackId, patternId, segmentId);
}

void ContextBridge::setSegmentAutomationFunc(std::int64_t trackId, std::int64_t patternId,
    std::int64_t segmentId, const std::function<float(double)> &gainAtSec)
{
    if (AudioContext *context = current())
        context->setSegmentAutomationFunc(trackId, patternId, segmentId, gainAtSec);
}

bool ContextBridge::setSegment(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, const std::string &path)
{
    AudioContext *context = current();
    return context && context->setSegment(trackId, patternId, segmentId, path);
}

void ContextBridge::setSegmentVolume(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, float gain)
{
    if (AudioContext *context = current())
        context->setSegmentVolume(trackId, patternId, segmentId, gain);
}

float ContextBridge::getSegmentVolume(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    AudioContext *context = current();
    return context ? context->getSegmentVolume(trackId, patternId, segmentId) : 0.0f;
}

AudioInfo ContextBridge::getSegmentAudioInfo(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    AudioContext *context = current();
    return context ? context->getSegmentAudioInfo(trackId, patternId, segmentId) : AudioInfo();
}

void ContextBridge::setSegmentRange(std::int64_t trackId, std::int64_t patternId,
    std::int64_t segmentId, double startSec, double endSec)
{
    if (AudioContext *context = current())
        context->setSegmentRange(trackId, patternId, segmentId, startSec, endSec);
}

// --- transport ---------------------------------------------------------------------------

bool ContextBridge::startBeat()
{
    if (AudioContext *context = current(); context && context->getIsBeatStarted()) {
        QOV_SDK_LOG << "nothing to do, already started beat..";
        return true;
    }
    wakeDevices();
    repairOutputDevice();
    // The repair may have taken a while; ask again.
    AudioContext *context = current();
    return context && context->startBeat();
}

bool ContextBridge::getIsPlaying()
{
    AudioContext *context = current();
    return context && context->getIsBeatStarted();
}

bool ContextBridge::stopBeat()
{
    AudioContext *context = current();
    if (context && context->getIsBeatStarted())
        return context->stopBeat();
    QOV_SDK_LOG << "nothing to do, already stopped beat..";
    return true;
}

bool ContextBridge::seek(double seconds)
{
    AudioContext *context = current();
    if (!context)
        return false;
    const bool sought = context->seek(seconds);
    context->resetLimiter();
    return sought;
}

double ContextBridge::getCurrentTime()
{
    AudioContext *context = current();
    return context ? context->getCurrentTime() : 0.0;
}

void ContextBridge::registerPlaybackProgressHandler(std::function<void(double)> handler)
{
    AudioContext::registerProgressHandler(std::move(handler));
}

// --- plug-in rendering -------------------------------------------------------------------

void ContextBridge::pluginAudioCallBack(std::int64_t startSample, std::int64_t sampleCount,
    double sampleRate, float *left, float *right)
{
    PluginAudioCallback::pluginAudioCallBack(startSample, sampleCount, sampleRate, left, right);
}

// --- export ------------------------------------------------------------------------------

bool ContextBridge::exportAudio(const std::string &path, int channelCount, double sampleRate,
    int bitsPerSample, double startSec, double lengthSec)
{
    AudioContext *context = current();
    return context
        && context->exportAudio(path, channelCount, sampleRate, bitsPerSample, startSec, lengthSec);
}

void ContextBridge::cancelExport()
{
    if (AudioContext *context = current())
        context->cancelExport();
}

void ContextBridge::registerExportProgressHandler(std::function<void(double)> handler)
{
    AudioContext::registerExportProgressHandler(std::move(handler));
}

void ContextBridge::registerExportFinishedHandler(std::function<void()> handler)
{
    AudioContext::registerExportFinishedHandler(std::move(handler));
}

void ContextBridge::registerExportFailedHandler(std::function<void(std::string)> handler)
{
    AudioContext::registerExportFailedHandler(std::move(handler));
}

// --- metronomes --------------------------------------------------------------------------

void ContextBridge::setMetronomeBeats(const std::vector<MetronomeBeat> &beats)
{
    if (AudioContext *context = current())
        context->setMetronomeBeats(beats);
}

void ContextBridge::setSharedMetronomeBeats(const std::vector<MetronomeBeat> &beats)
{
    if (AudioContext *context = current())
        context->setSharedMetronomeBeats(beats);
}

void ContextBridge::setMetronomeOn(bool on)
{
    if (AudioContext *context = current())
        context->setMetronomeOn(on);
}

void ContextBridge::setSharedMetronomeOn(bool on)
{
    if (AudioContext *context = current())
        context->setSharedMetronomeOn(on);
    if (on)
        wakeDevicesSoon();
}

bool ContextBridge::getMetronomeOn()
{
    AudioContext *context = current();
    return context && context->getMetronomeOn();
}

bool ContextBridge::getSharedMetronomeOn()
{
    AudioContext *context = current();
    return context && context->getSharedMetronomeOn();
}

void ContextBridge::seekSharedMetronome(double seconds)
{
    if (AudioContext *context = current())
        context->seekSharedMetronome(seconds);
}

void ContextBridge::registerMetronomeBeatsHandler(std::function<void(int)> handler)
{
    AudioContext::registerMetronomeBeatsHandler(std::move(handler));
}

void ContextBridge::registerSharedMetronomeBeatsHandler(std::function<void(int)> handler)
{
    AudioContext::registerSharedMetronomeBeatsHandler(std::move(handler));
}

// --- meters ------------------------------------------------------------------------------

void ContextBridge::registerRMSHandler(std::function<void(long long, float, float)> handler)
{
    AudioContext::registerRMSHandler(std::move(handler));
}

void ContextBridge::registerPeakHandler(std::function<void(long long, float, float)> handler)
{
    AudioContext::registerPeakHandler(std::move(handler));
}

void ContextBridge::registerMasterRMSHandler(std::function<void(float, float)> handler)
{
    AudioContext::registerMasterRMSHandler(std::move(handler));
}

void ContextBridge::registerMasterPeakHandler(std::function<void(float, float)> handler)
{
    AudioContext::registerMasterPeakHandler(std::move(handler));
}

void ContextBridge::setRMSLength(double seconds)
{
    if (AudioContext *context = current())
        context->setRMSLength(seconds);
}

void ContextBridge::setPeakLength(double seconds)
{
    if (AudioContext *context = current())
        context->setPeakLength(seconds);
}

double ContextBridge::getRMSLength()
{
    AudioContext *context = current();
    return context ? context->getRMSLength() : 0.0;
}

double ContextBridge::getPeakLength()
{
    AudioContext *context = current();
    return context ? context->getPeakLength() : 0.0;
}

// --- master ------------------------------------------------------------------------------

void ContextBridge::setMasterVolume(float gain)
{
    if (AudioContext *context = current())
        context->setMasterVolume(gain);
}

float ContextBridge::getMasterVolume()
{
    AudioContext *context = current();
    return context ? context->getMasterVolume() : 0.0f;
}

// --- recording ---------------------------------------------------------------------------

void ContextBridge::setFixedRecordDelayTime(int milliseconds)
{
    AudioRecorder::shared()->setFixedRecordDelayTime(milliseconds / 1000.0);
}

int ContextBridge::getFixedRecordDelayTime()
{
    // Rounded, not truncated: 1001 / 1000.0 * 1000 is 1000.999..., and the value set must
    // come back unchanged.
    return static_cast<int>(
        std::lround(AudioRecorder::shared()->getFixedRecordDelayTime() * 1000.0));
}

bool ContextBridge::startRecording(const std::string &path)
{
    wakeDevices();
    return AudioRecorder::shared()->startRecording(fileFromPath(path));
}

void ContextBridge::stopRecording()
{
    AudioRecorder::shared()->stopRecording();
}

bool ContextBridge::getIsRecording()
{
    return AudioRecorder::shared()->isRecording();
}

void ContextBridge::readRecordData(const float *&data, unsigned long &count)
{
    AudioRecorder::shared()->readRecordData(data, count);
}

void ContextBridge::registerRecorderProgressHandler(std::function<void(double)> handler)
{
    AudioRecorder::registerRecorderProgressHandler(std::move(handler));
}

void ContextBridge::registerRecorderStoppedHandler(std::function<void()> handler)
{
    AudioRecorder::registerRecorderStoppedHandler(std::move(handler));
}

// --- input listening ---------------------------------------------------------------------

void ContextBridge::setInputListeningIsOn(std::int64_t trackId, bool on)
{
    if (AudioContext *context = current())
        context->setInputListeningIsOn(trackId, on);
    if (on)
        wakeDevices();
}

bool ContextBridge::getInputListeningIsOn(std::int64_t trackId)
{
    AudioContext *context = current();
    return context && context->getInputListeningIsOn(trackId);
}

void ContextBridge::registerInputRMSHandler(std::function<void(float, float)> handler)
{
    InputAudioCallback::registerRMSHandler(std::move(handler));
}

// --- piano preview -----------------------------------------------------------------------

bool ContextBridge::startNote(int pitch)
{
    const bool started = PianoPlayerManager::shared()->getNotePlayerManager().startNote(pitch);
    if (started)
        wakeDevicesSoon();
    return started;
}

bool ContextBridge::stopNote(int pitch)
{
    return PianoPlayerManager::shared()->getNotePlayerManager().stopNote(pitch);
}

void ContextBridge::startChord(const std::vector<int> &pitches)
{
    PianoNotePlayerManager &chord = PianoPlayerManager::shared()->getChordPlayerManager();
    for (int pitch : pitches)
        chord.startNote(pitch);
    if (!pitches.empty())
        wakeDevicesSoon();
}

void ContextBridge::stopChord(const std::vector<int> &pitches)
{
    PianoNotePlayerManager &chord = PianoPlayerManager::shared()->getChordPlayerManager();
    for (int pitch : pitches)
        chord.stopNote(pitch);
}

bool ContextBridge::setupSampler(
    const std::string &folder, const std::string &extension, int lowestPitch, int highestPitch)
{
    return PianoPlayerManager::shared()->getNotePlayerManager().setupPianoSourcePath(
        folder, extension, lowestPitch, highestPitch);
}

bool ContextBridge::setupChordSampler(
    const std::string &folder, const std::string &extension, int lowestPitch, int highestPitch)
{
    return PianoPlayerManager::shared()->getChordPlayerManager().setupPianoSourcePath(
        folder, extension, lowestPitch, highestPitch);
}

// --- sample rate and reload --------------------------------------------------------------

void ContextBridge::setIsRealTimeResampling(bool on)
{
    AudioDeviceManager::sharedManager()->setIsRealTimeResampling(on);
}

bool ContextBridge::getIsRealTimeResampling()
{
    return AudioDeviceManager::sharedManager()->getIsRealTimeResampling();
}

void ContextBridge::setProjectSampleRate(double sampleRate)
{
    if (AudioContext *context = current())
        context->setProjectSampleRate(sampleRate);
}

double ContextBridge::getProjectSampleRate()
{
    AudioContext *context = current();
    return context ? context->getProjectSampleRate() : 48000.0;
}

void ContextBridge::registerProjectReloadStartedHandler(std::function<void()> handler)
{
    AudioContext::registerProjectReloadStartedHandler(std::move(handler));
}

void ContextBridge::registerProjectReloadFinishedHandler(std::function<void()> handler)
{
    AudioContext::registerProjectReloadFinishedHandler(std::move(handler));
}

// --- delay -------------------------------------------------------------------------------

std::int64_t ContextBridge::getDelaySampleCount()
{
    AudioContext *context = current();
    return context ? context->getDelaySampleCount() : 0;
}

} // namespace qov
