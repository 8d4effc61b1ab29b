/*
 * Implements the static facades of the audio engine in memory, so tests can drive code that uses
 * them without sound hardware or files. Facade methods open a CallScope, which records the call
 * and can hold it, then read or change the one shared Engine under a lock. The control methods of
 * FakeEngine work on the same state from the other side: they script results, inspect nodes and
 * calls, and fire registered handlers. Handlers fired that way run on one notifier thread, outside
 * the lock. A test listener resets everything before each test, so no state has to be undone by
 * hand.
 */
#include "support/FakeEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <tuple>

#include "QOVAudioSDK/AudioDevice.h"
#include "QOVAudioSDK/AudioTool.h"
#include "QOVAudioSDK/ContextBridge.h"

namespace qov {

// The fake tool's loaded file.
class AudioResource
{
public:
    // Keeps the samples alive that the pointers below and any AudioInfo handed out refer to.
    std::shared_ptr<const FakeEngine::Audio> audio;
    // One pointer per channel into audio. The two are replaced together, since pointers into a
    // dropped Audio would dangle.
    std::vector<const float *> pointers;
};

} // namespace qov

namespace {

using Audio = FakeEngine::Audio;

// One segment as the engine holds it: the part tests may copy out, and the sample data behind
// getSegmentAudioInfo.
struct SegmentState
{
    // Returned by value from FakeEngine::segment, so a test keeps a snapshot that later facade
    // calls do not change.
    FakeEngine::Segment pub;
    // A private copy of the scripted file, made by setSegment. Editing the script's files
    // afterwards does not move or change these samples. Null when the path was accepted but no
    // file is scripted for it.
    std::shared_ptr<const Audio> audio;
    // Start of each channel in audio. AudioInfo::data points at this vector's storage, so it has
    // to live in the segment and not in a local of the getter.
    std::vector<const float *> pointers;
};

// A pattern and the segments it owns. Erasing the pattern from its track drops its segments with
// it.
struct PatternState
{
    bool mute = false;
    // Empty until setPatternRange is called, which lets a test tell a range that was never set
    // from one set to zeros.
    std::optional<FakeEngine::PatternRange> range;
    std::map<std::int64_t, SegmentState> segments;
};

// A track with its mixer values and patterns. The defaults are what the getters report for a track
// nobody has adjusted: unmuted, gain 1, pan 0, not listening.
struct TrackState
{
    std::int64_t parent = 0;
    bool mute = false;
    float volume = 1.0f;
    float pan = 0.0f;
    bool listening = false;
    std::map<std::int64_t, PatternState> patterns;
};

// One slot per register call, empty when nothing is registered. The member pointers passed to fire
// and store select a slot, so a new handler needs a field here, a register method that stores it
// and something that fires it. The slots belong to Engine and outlive the release of a context;
// only reset clears them all at once.
struct Handlers
{
    std::function<void(double)> progress;
    std::function<void(int)> metronome;
    std::function<void(int)> sharedMetronome;
    std::function<void(double)> recorderProgress;
    std::function<void()> recorderStopped;
    std::function<void(float, float)> inputRMS;
    std::function<void(float, float)> masterRMS;
    std::function<void(float, float)> masterPeak;
    std::function<void(long long, float, float)> trackRMS;
    std::function<void(long long, float, float)> trackPeak;
    std::function<void()> deviceChanged;
    std::function<void(std::string)> deviceSetupResult;
    std::function<void()> reloadStarted;
    std::function<void()> reloadFinished;
    std::function<void(double)> exportProgress;
    std::function<void()> exportFinished;
    std::function<void(std::string)> exportFailed;
};

// The complete engine state. The initial values double as the clean state, because reset assigns a
// fresh Engine; a field added here is therefore reset without further code. Access goes through
// locked or under the mutex of Shared.
struct Engine
{
    // What tests configure in advance: results to force, files, ids and the device lists. The
    // device setters write their current choice back into it.
    FakeEngine::Script script;
    bool context = false;
    int contextsCreated = 0;
    int contextsReleased = 0;
    // Starts at 1 because 0 is the facade's answer for a node that could not be added. Tracks,
    // patterns and segments draw from this one counter.
    std::int64_t nextId = 1;
    // Tracks and sub-tracks side by side in one map, keyed by id. Ordered, so trackIds lists them
    // ascending.
    std::map<std::int64_t, TrackState> tracks;
    bool playing = false;
    double time = 0.0;
    bool metronomeOn = false;
    bool sharedMetronomeOn = false;
    std::vector<qov::MetronomeBeat> beats;
    std::vector<qov::MetronomeBeat> sharedBeats;
    double sharedPosition = 0.0;
    // A new context's meter lengths and master volume.
    double rmsLength = 1.0;
    double peakLength = 1.0;
    float masterVolume = 1.0f;
    int recordDelay = 0;
    bool recording = false;
    std::string recordPath;
    bool realTimeResampling = false;
    double projectSampleRate = 48000.0;
    bool pluginMode = false;
    Handlers handlers;
};

// Everything of the fake behind one lock; the hold has a condition of its own.
struct Shared
{
    // Not recursive. Nothing that holds it may call a facade method, locked or a handler, since
    // each of those may lock it again.
    std::mutex mutex;
    // Signalled when a call becomes held, when release is called and when the held call goes on.
    std::condition_variable changed;
    Engine engine;
    std::vector<FakeEngine::Call> calls;
    // Ordinary facade calls now running, those that create or release the context being counted in
    // the next field. The split is what lets CallScope tell a permitted overlap from one that
    // counts.
    int inside = 0;
    int contextCallsInside = 0;
    // How often a call started while it should have been alone; see CallScope for the rule.
    int overlaps = 0;
    // The name of the call to stop next; empty when no hold is pending.
    QString holdName;
    bool held = false;
    // The go-ahead for the held call. It is cleared when a hold begins, so a release made earlier
    // does not let a later hold slip through.
    bool releaseHeld = false;
};

// The single access point to the state. The function-local static is built on first use, so it is
// ready even for calls made during static initialisation, and thread-safe to create.
Shared &shared()
{
    // Never destroyed: the fake's thread and late handler calls may outlive static
    // destruction.
    static Shared *s = new Shared;
    return *s;
}

// The fake's notifier thread: one task at a time, in order.
class Notifier
{
public:
    static Notifier &instance()
    {
        // Also never destroyed: its detached thread waits on the mutex and condition for as long
        // as the process runs.
        static Notifier *n = new Notifier;
        return *n;
    }

    // Written in the constructor before instance() can return to anyone, and not changed
    // afterwards, so reading it needs no lock.
    std::thread::id id() const { return m_id; }

    // Queues a task for the notifier thread. With UntilReturned the caller blocks until the task
    // has run, and everything queued before it has run too. Such a caller must not hold the shared
    // mutex: the tasks take it themselves, and both sides would wait for each other.
    void post(std::function<void()> task, FakeEngine::Wait wait)
    {
        // Waiting on this thread for itself would never end; an unwaited report queues
        // behind the running one, as the engine's notifier delivers one at a time.
        if (wait == FakeEngine::Wait::UntilReturned && std::this_thread::get_id() == m_id) {
            // Runs at once and so ahead of tasks still in the queue, nested in the task that
            // posted it.
            task();
            return;
        }
        if (wait == FakeEngine::Wait::No) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
            m_cv.notify_all();
            return;
        }
        // Shared because std::function needs a copyable callable and std::promise can only be
        // moved. The shared pointer also keeps the promise alive until the task has finished with
        // it.
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back([task = std::move(task), done] {
                task();
                // Set after the task has returned, so whatever the task wrote is visible to the
                // waiting caller.
                done->set_value();
            });
            m_cv.notify_all();
        }
        finished.wait();
    }

private:
    Notifier()
    {
        // Started in the constructor body, when the mutex, condition and queue already exist; the
        // new thread uses them immediately.
        std::thread thread([this] { run(); });
        m_id = thread.get_id();
        thread.detach();
    }

    void run()
    {
        for (;;) {
            std::function<void()> task;
            {
                // The lock covers only taking the task out. It is gone before the task runs, so a
                // task can post further tasks and other threads can queue meanwhile.
                std::unique_lock<std::mutex> lock(m_mutex);
                // The predicate is checked before sleeping, so a task queued before the thread got
                // here is not missed, and spurious wake-ups are ignored.
                m_cv.wait(lock, [this] { return !m_tasks.empty(); });
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_tasks;
    std::thread::id m_id;
};

// The arg overloads turn call arguments into QVariants for the call record. Pass a std::string
// here: a bare string literal would pick the bool overload, because pointer to bool is a standard
// conversion and wins over building a std::string.
QVariant arg(const std::string &text)
{
    return QString::fromStdString(text);
}
QVariant arg(std::int64_t value)
{
    // Stored as qint64 explicitly, because std::int64_t may be long on one platform and long long
    // on another. Recorded ids thus have the same QVariant type everywhere.
    return QVariant::fromValue<qint64>(value);
}
QVariant arg(int value)
{
    return value;
}
QVariant arg(bool value)
{
    return value;
}
QVariant arg(double value)
{
    return value;
}
QVariant arg(float value)
{
    return value;
}

// Records a vector as a list with one entry per element. For a built-in element type the inner
// call finds only overloads declared above this template, so a new scalar overload belongs above
// it. An empty vector gives an empty list.
template <typename T>
QVariant arg(const std::vector<T> &values)
{
    QVariantList list;
    for (const T &value : values)
        list.append(arg(value));
    return list;
}

// Not a template, so it is preferred over the one above for beats. Each beat becomes a nested pair
// of time and index: beats at 0.0 and 0.5 with indexes 0 and 1 are recorded as [[0.0, 0], [0.5,
// 1]].
QVariant arg(const std::vector<qov::MetronomeBeat> &beats)
{
    QVariantList list;
    // The inner list is wrapped in a QVariant because QVariantList::append with a plain list would
    // splice its two values in instead of nesting them.
    for (const qov::MetronomeBeat &beat : beats)
        list.append(QVariant(QVariantList {beat.time, int(beat.indexInBar)}));
    return list;
}

// One facade call: recorded, counted as inside while it runs, held when asked to.
class CallScope
{
public:
    // Has to be constructed before the method touches the engine and outside locked, since it
    // takes the same mutex. The call is recorded and counted before a possible hold, so a test
    // sees a held call in calls() and callsInside() although it has had no effect on the state
    // yet.
    CallScope(const char *name, QVariantList args = {})
        : m_contextCall(
            qstrcmp(name, "createAudioContext") == 0 || qstrcmp(name, "releaseAudioContext") == 0)
    {
        Shared &s = shared();
        std::unique_lock<std::mutex> lock(s.mutex);
        s.calls.push_back({QString::fromLatin1(name), std::move(args), std::this_thread::get_id()});
        if (m_contextCall) {
            // Creating or releasing the context must be alone, so any other call still running
            // makes an overlap. Two addTrack calls side by side raise inside to 2 and overlaps
            // stays 0; a releaseAudioContext starting then raises overlaps to 1.
            if (s.inside > 0 || s.contextCallsInside > 0)
                ++s.overlaps;
            ++s.contextCallsInside;
        } else {
            // The same rule from the other side: an ordinary call clashes only with a context call
            // in progress, not with its own kind.
            if (s.contextCallsInside > 0)
                ++s.overlaps;
            ++s.inside;
        }
        if (!s.holdName.isEmpty() && s.holdName == QLatin1String(name)) {
            // A hold works once. Clearing the name first lets further calls of that name pass
            // while this one is stopped.
            s.holdName.clear();
            s.held = true;
            s.releaseHeld = false;
            s.changed.notify_all();
            // Waiting gives up the mutex, so other threads can go on calling the facade and the
            // test can call release.
            s.changed.wait(lock, [&s] { return s.releaseHeld; });
            s.held = false;
            s.changed.notify_all();
        }
    }

    // Runs when the facade method returns, by which time locked has given the mutex back. Handlers
    // that a method calls directly therefore run while the call still counts as inside.
    ~CallScope()
    {
        Shared &s = shared();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (m_contextCall)
            --s.contextCallsInside;
        else
            --s.inside;
    }

    // A copy would lower the counters a second time when destroyed.
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;

private:
    // Fixed at construction so that the destructor lowers the same counter the constructor raised.
    bool m_contextCall;
};

// Runs f on the engine with the mutex held. The plain auto return type makes a copy of what f
// returns, so no reference to guarded state gets out by accident. f must not call the facade,
// locked or a registered handler, as that would lock the mutex twice on one thread.
template <typename F>
auto locked(F &&f)
{
    Shared &s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return f(s.engine);
}

// Gives the id for a new node. Scripted ids go first, in order, and push the counter past
// themselves so later ids do not repeat them: with nextId 1 a scripted 7 is returned and nextId
// becomes 8, then a scripted 3 is returned and 8 stays. A scripted 0 is passed on, and the callers
// take it as a failure to add. Call it only once the parent is known to exist, or a failed call
// would use up a scripted id.
std::int64_t takeId(Engine &e)
{
    if (!e.script.nextNodeIds.empty()) {
        const std::int64_t id = e.script.nextNodeIds.front();
        e.script.nextNodeIds.pop_front();
        if (id >= e.nextId)
            e.nextId = id + 1;
        return id;
    }
    return e.nextId++;
}

// Finds a track, or null when there is no context or no such id. The pointer is good only while
// the lock is held, so use it inside locked and do not return it. The pattern and segment lookups
// build on this one and inherit the context check.
TrackState *trackOf(Engine &e, std::int64_t trackId)
{
    if (!e.context)
        return nullptr;
    auto it = e.tracks.find(trackId);
    return it == e.tracks.end() ? nullptr : &it->second;
}

PatternState *patternOf(Engine &e, std::int64_t trackId, std::int64_t patternId)
{
    TrackState *track = trackOf(e, trackId);
    if (!track)
        return nullptr;
    auto it = track->patterns.find(patternId);
    return it == track->patterns.end() ? nullptr : &it->second;
}

// Walks track, pattern, segment; an unknown id at any level gives null. A segment id under the
// wrong pattern is not found, although ids are unique across levels unless scripted otherwise.
SegmentState *segmentOf(
    Engine &e, std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    PatternState *pattern = patternOf(e, trackId, patternId);
    if (!pattern)
        return nullptr;
    auto it = pattern->segments.find(segmentId);
    return it == pattern->segments.end() ? nullptr : &it->second;
}

// The pointers lead into the channel vectors of the given Audio and stay right only while that
// object lives unchanged, so callers store both side by side.
std::vector<const float *> pointersOf(const Audio &audio)
{
    std::vector<const float *> pointers;
    for (const std::vector<float> &channel : audio.channels)
        pointers.push_back(channel.data());
    return pointers;
}

// Describes loaded audio without copying samples. Without audio or channels the result is a
// default AudioInfo. The frame count comes from the first channel, and a positive numChannels in
// the script overrides the real count: two channels of 4 samples report 2 channels and 4 frames,
// or 6 channels if the script says 6.
qov::AudioInfo infoOf(const Audio *audio, const std::vector<const float *> &pointers)
{
    qov::AudioInfo info;
    if (!audio || audio->channels.empty())
        return info;
    info.data = pointers.data();
    info.frameCount = std::int64_t(audio->channels.front().size());
    info.numChannels
        = audio->numChannels > 0 ? audio->numChannels : std::int32_t(audio->channels.size());
    info.sampleRate = audio->sampleRate;
    return info;
}

// Delivers a report to a registered handler on the notifier thread. Returns false, with nothing
// queued, when the slot is empty. The arguments are taken by value because an unwaited task runs
// after the caller's variables may be gone.
template <typename Handler, typename... Args>
bool fire(Handler Handlers::*member, FakeEngine::Wait wait, Args... args)
{
    // The handler is copied out so that it runs without the lock and may call the facade. A report
    // already queued keeps its copy and still arrives after the handler was replaced or removed;
    // waitIdle flushes such reports.
    const Handler handler = locked([member](Engine &e) { return e.handlers.*member; });
    if (!handler)
        return false;
    Notifier::instance().post([handler, args...] { handler(args...); }, wait);
    return true;
}

// Puts a handler in its slot in place of the previous one. An empty function unregisters, and fire
// then returns false.
template <typename Handler>
void store(Handler Handlers::*member, Handler handler)
{
    locked([&](Engine &e) { e.handlers.*member = std::move(handler); });
}

// Context settings are dropped while no context exists, as the engine does.
template <typename T, typename V>
void setWithContext(T Engine::*member, const V &value)
{
    locked([&](Engine &e) {
        if (e.context)
            e.*member = value;
    });
}

// Every test starts from a clean fake, whatever ran before it.
class ResetListener : public ::testing::EmptyTestEventListener
{
    // Called by GoogleTest before the fixture of the test is constructed, so handlers and scripts
    // set in a fixture's constructor or SetUp survive.
    void OnTestStart(const ::testing::TestInfo &) override { FakeEngine::reset(); }
};

// Installs the listener during static initialisation, which is why a test program needs no call of
// its own. GoogleTest owns the listener from Append on and deletes it.
const bool s_listenerInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    return true;
}();

} // namespace

// --- control API

void FakeEngine::reset()
{
    // The order matters. A call held on the notifier thread has to be let go first, or waitIdle
    // would wait for it forever; then the queue has to drain without the lock, because queued
    // tasks take the mutex.
    release();
    waitIdle();
    Shared &s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Replaces script, nodes, handlers and the id counter in one step. The counters of running
    // calls are deliberately outside: a live CallScope still has to lower them.
    s.engine = Engine();
    s.calls.clear();
    s.overlaps = 0;
    s.holdName.clear();
}

// The edit runs under the lock and should change only the script it is given; calling FakeEngine
// or the facade from within would deadlock.
void FakeEngine::configure(const std::function<void(Script &)> &edit)
{
    locked([&](Engine &e) { edit(e.script); });
}

FakeEngine::Script FakeEngine::script()
{
    return locked([](Engine &e) { return e.script; });
}

// Makes or removes the context directly, leaving no call record and no change in the created and
// released counts. Removal drops the tracks but leaves the transport and metronome values, unlike
// releaseAudioContext.
void FakeEngine::setContextExists(bool exists)
{
    locked([&](Engine &e) {
        e.context = exists;
        if (!exists)
            e.tracks.clear();
    });
}

void FakeEngine::setPlaying(bool playing)
{
    locked([&](Engine &e) { e.playing = playing; });
}

// Sets the stored time only; no progress report goes out. Use fireProgress for that.
void FakeEngine::setCurrentTime(double seconds)
{
    locked([&](Engine &e) { e.time = seconds; });
}

void FakeEngine::setRecording(bool recording)
{
    locked([&](Engine &e) { e.recording = recording; });
}

void FakeEngine::setMetronomeFlags(bool metronomeOn, bool sharedMetronomeOn)
{
    locked([&](Engine &e) {
        e.metronomeOn = metronomeOn;
        e.sharedMetronomeOn = sharedMetronomeOn;
    });
}

void FakeEngine::setProjectSampleRateValue(double sampleRate)
{
    locked([&](Engine &e) { e.projectSampleRate = sampleRate; });
}

void FakeEngine::setRecordDelay(int milliseconds)
{
    locked([&](Engine &e) { e.recordDelay = milliseconds; });
}

void FakeEngine::setPluginMode(bool on)
{
    locked([&](Engine &e) { e.pluginMode = on; });
}

bool FakeEngine::contextExists()
{
    return locked([](Engine &e) { return e.context; });
}

int FakeEngine::contextsCreated()
{
    return locked([](Engine &e) { return e.contextsCreated; });
}

int FakeEngine::contextsReleased()
{
    return locked([](Engine &e) { return e.contextsReleased; });
}

// False as well when there is no context, like the facade's own lookups.
bool FakeEngine::trackExists(std::int64_t trackId)
{
    return locked([&](Engine &e) { return trackOf(e, trackId) != nullptr; });
}

bool FakeEngine::patternExists(std::int64_t trackId, std::int64_t patternId)
{
    return locked([&](Engine &e) { return patternOf(e, trackId, patternId) != nullptr; });
}

std::optional<FakeEngine::Segment> FakeEngine::segment(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    return locked([&](Engine &e) -> std::optional<Segment> {
        const SegmentState *state = segmentOf(e, trackId, patternId, segmentId);
        if (!state)
            return std::nullopt;
        return state->pub;
    });
}

// Evaluates the stored gain function at the given time. Nullopt means there is no such segment or
// no function set on it. It works on the copy that segment() returns, so the segment may be
// removed meanwhile.
std::optional<float> FakeEngine::automationAt(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, double seconds)
{
    const std::optional<Segment> state = segment(trackId, patternId, segmentId);
    if (!state || !state->automation)
        return std::nullopt;
    // Outside the lock: the function may be the model's guarded one.
    return state->automation(seconds);
}

// Nullopt stands both for an unknown pattern and for one whose range was never set; patternExists
// tells them apart.
std::optional<FakeEngine::PatternRange> FakeEngine::patternRange(
    std::int64_t trackId, std::int64_t patternId)
{
    return locked([&](Engine &e) -> std::optional<PatternRange> {
        const PatternState *pattern = patternOf(e, trackId, patternId);
        return pattern ? pattern->range : std::nullopt;
    });
}

std::vector<std::int64_t> FakeEngine::trackIds()
{
    return locked([](Engine &e) {
        std::vector<std::int64_t> ids;
        for (const auto &[id, track] : e.tracks)
            ids.push_back(id);
        return ids;
    });
}

std::vector<qov::MetronomeBeat> FakeEngine::metronomeBeats()
{
    return locked([](Engine &e) { return e.beats; });
}

std::vector<qov::MetronomeBeat> FakeEngine::sharedMetronomeBeats()
{
    return locked([](Engine &e) { return e.sharedBeats; });
}

double FakeEngine::sharedMetronomePosition()
{
    return locked([](Engine &e) { return e.sharedPosition; });
}

std::string FakeEngine::recordingPath()
{
    return locked([](Engine &e) { return e.recordPath; });
}

// A copy in the order the calls were entered, which is the order of taking the lock and not that
// of finishing.
std::vector<FakeEngine::Call> FakeEngine::calls()
{
    Shared &s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

std::vector<FakeEngine::Call> FakeEngine::callsNamed(const QString &name)
{
    std::vector<Call> all = calls();
    all.erase(std::remove_if(
                  all.begin(), all.end(), [&name](const Call &call) { return call.name != name; }),
        all.end());
    return all;
}

QStringList FakeEngine::callNames()
{
    QStringList names;
    for (const Call &call : calls())
        names.append(call.name);
    return names;
}

int FakeEngine::count(const QString &name)
{
    return int(callsNamed(name).size());
}

// The most recent call of that name, or nullopt if there was none since the last clearCalls or
// reset.
std::optional<FakeEngine::Call> FakeEngine::lastCall(const QString &name)
{
    const std::vector<Call> named = callsNamed(name);
    if (named.empty())
        return std::nullopt;
    return named.back();
}

// Forgets the record only. Overlaps keep counting and a pending hold stays.
void FakeEngine::clearCalls()
{
    Shared &s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.clear();
}

int FakeEngine::overlaps()
{
    Shared &s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.overlaps;
}

// Stops the next call of this name at its entry. Only one name can be pending, so a second request
// before the first was hit replaces it. The usual sequence is holdNext, start the call on another
// thread, waitUntilHeld, check, release.
void FakeEngine::holdNext(const QString &name)
{
    Shared &s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.holdName = name;
}

// Returns true at once if a call is already held, and false if none was by the timeout.
bool FakeEngine::waitUntilHeld(std::chrono::milliseconds timeout)
{
    Shared &s = shared();
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.changed.wait_for(lock, timeout, [&s] { return s.held; });
}

bool FakeEngine::isHeld()
{
    Shared &s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.held;
}

// Lets a held call go on and also cancels a hold that has not been hit yet, so it is harmless when
// nothing is held. It does not wait for the call to finish.
void FakeEngine::release()
{
    Shared &s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.holdName.clear();
    s.releaseHeld = true;
    s.changed.notify_all();
}

// Includes a held call, so it is 1 while a single call is stopped at its entry.
int FakeEngine::callsInside()
{
    Shared &s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.inside + s.contextCallsInside;
}

// Like the other fire methods, returns whether a handler was registered. It reports the given time
// without moving the engine's own, which getCurrentTime goes on returning.
bool FakeEngine::fireProgress(double seconds, Wait wait)
{
    return fire(&Handlers::progress, wait, seconds);
}

bool FakeEngine::fireMetronomeBeat(int indexInBar, Wait wait)
{
    return fire(&Handlers::metronome, wait, indexInBar);
}

bool FakeEngine::fireSharedMetronomeBeat(int indexInBar, Wait wait)
{
    return fire(&Handlers::sharedMetronome, wait, indexInBar);
}

bool FakeEngine::fireRecorderProgress(double seconds, Wait wait)
{
    return fire(&Handlers::recorderProgress, wait, seconds);
}

bool FakeEngine::fireRecorderStopped(Wait wait)
{
    return fire(&Handlers::recorderStopped, wait);
}

bool FakeEngine::fireInputRMS(float left, float right, Wait wait)
{
    return fire(&Handlers::inputRMS, wait, left, right);
}

bool FakeEngine::fireMasterRMS(float left, float right, Wait wait)
{
    return fire(&Handlers::masterRMS, wait, left, right);
}

bool FakeEngine::fireMasterPeak(float left, float right, Wait wait)
{
    return fire(&Handlers::masterPeak, wait, left, right);
}

// The id is passed on unchecked, so a test can report levels for a track that was already removed.
bool FakeEngine::fireTrackRMS(long long trackId, float left, float right, Wait wait)
{
    return fire(&Handlers::trackRMS, wait, trackId, left, right);
}

bool FakeEngine::fireTrackPeak(long long trackId, float left, float right, Wait wait)
{
    return fire(&Handlers::trackPeak, wait, trackId, left, right);
}

bool FakeEngine::fireDeviceChanged(Wait wait)
{
    return fire(&Handlers::deviceChanged, wait);
}

bool FakeEngine::fireDeviceSetupResult(const std::string &error, Wait wait)
{
    return fire(&Handlers::deviceSetupResult, wait, error);
}

bool FakeEngine::fireReloadStarted(Wait wait)
{
    return fire(&Handlers::reloadStarted, wait);
}

bool FakeEngine::fireReloadFinished(Wait wait)
{
    return fire(&Handlers::reloadFinished, wait);
}

bool FakeEngine::fireExportProgress(double progress, Wait wait)
{
    return fire(&Handlers::exportProgress, wait, progress);
}

bool FakeEngine::fireExportFinished(Wait wait)
{
    return fire(&Handlers::exportFinished, wait);
}

bool FakeEngine::fireExportFailed(const std::string &reason, Wait wait)
{
    return fire(&Handlers::exportFailed, wait, reason);
}

void FakeEngine::runOnFakeThread(const std::function<void()> &task, Wait wait)
{
    Notifier::instance().post(task, wait);
}

// An empty task at the end of the queue: when it has run, so has everything posted before. Called
// on the fake thread itself it returns immediately, with later tasks still queued.
void FakeEngine::waitIdle()
{
    Notifier::instance().post([] {}, Wait::UntilReturned);
}

std::thread::id FakeEngine::threadId()
{
    return Notifier::instance().id();
}

bool FakeEngine::isFakeThread()
{
    return std::this_thread::get_id() == threadId();
}

bool FakeEngine::hasProgressHandler()
{
    return locked([](Engine &e) { return bool(e.handlers.progress); });
}

// True only when both are set, since a reload is reported as a pair.
bool FakeEngine::hasReloadHandlers()
{
    return locked([](Engine &e) {
        return bool(e.handlers.reloadStarted) && bool(e.handlers.reloadFinished);
    });
}

// --- qov::ContextBridge

namespace qov {

void ContextBridge::createAudioContext()
{
    CallScope call("createAudioContext");
    locked([](Engine &e) {
        // A second create while a context exists changes nothing and is not counted. A scripted
        // failure shows only through existsAudioContext, as this method returns nothing.
        if (e.context || !e.script.createContextSucceeds)
            return;
        e.context = true;
        ++e.contextsCreated;
    });
}

void ContextBridge::releaseAudioContext()
{
    CallScope call("releaseAudioContext");
    locked([](Engine &e) {
        if (!e.context)
            return;
        // Everything tied to the context goes back to its default. Handlers, script, plug-in mode,
        // recording state and record delay stay, and so does nextId, so ids from the old context
        // are not handed out again by the counter.
        e.context = false;
        ++e.contextsReleased;
        e.tracks.clear();
        e.playing = false;
        e.metronomeOn = false;
        e.sharedMetronomeOn = false;
        e.beats.clear();
        e.sharedBeats.clear();
        e.projectSampleRate = 48000.0;
        e.time = 0.0;
        // The values come from a fresh Engine so that the defaults are written in one place only.
        e.rmsLength = Engine().rmsLength;
        e.peakLength = Engine().peakLength;
        e.masterVolume = Engine().masterVolume;
    });
}

bool ContextBridge::existsAudioContext()
{
    CallScope call("existsAudioContext");
    return locked([](Engine &e) { return e.context; });
}

// Returns 0 when there is no context or the script supplies id 0; no track is stored in either
// case.
std::int64_t ContextBridge::addTrack()
{
    CallScope call("addTrack");
    return locked([](Engine &e) -> std::int64_t {
        if (!e.context)
            return 0;
        const std::int64_t id = takeId(e);
        if (id != 0)
            e.tracks[id] = TrackState();
        return id;
    });
}

// The parent must exist, otherwise 0 comes back and no id is used up. The new track enters the
// same map as the others, so all track calls work on it by id.
std::int64_t ContextBridge::addSubTrack(std::int64_t parentTrackId)
{
    CallScope call("addSubTrack", {arg(parentTrackId)});
    return locked([&](Engine &e) -> std::int64_t {
        if (!trackOf(e, parentTrackId))
            return 0;
        const std::int64_t id = takeId(e);
        if (id != 0) {
            e.tracks[id] = TrackState();
            e.tracks[id].parent = parentTrackId;
        }
        return id;
    });
}

bool ContextBridge::removeTrack(std::int64_t trackId)
{
    CallScope call("removeTrack", {arg(trackId)});
    return locked([&](Engine &e) { return e.context && e.tracks.erase(trackId) > 0; });
}

// The result says whether the track was found, not whether the value changed.
bool ContextBridge::setTrackMute(std::int64_t trackId, bool mute)
{
    CallScope call("setTrackMute", {arg(trackId), arg(mute)});
    return locked([&](Engine &e) {
        TrackState *track = trackOf(e, trackId);
        if (track)
            track->mute = mute;
        return track != nullptr;
    });
}

bool ContextBridge::getTrackMute(std::int64_t trackId)
{
    CallScope call("getTrackMute", {arg(trackId)});
    return locked([&](Engine &e) {
        TrackState *track = trackOf(e, trackId);
        return track && track->mute;
    });
}

void ContextBridge::setTrackVolume(std::int64_t trackId, float gain)
{
    CallScope call("setTrackVolume", {arg(trackId), arg(gain)});
    locked([&](Engine &e) {
        if (TrackState *track = trackOf(e, trackId))
            track->volume = gain;
    });
}

// An unknown track reads as 0, whereas an untouched one reads as 1.
float ContextBridge::getTrackVolume(std::int64_t trackId)
{
    CallScope call("getTrackVolume", {arg(trackId)});
    return locked([&](Engine &e) {
        TrackState *track = trackOf(e, trackId);
        return track ? track->volume : 0.0f;
    });
}

void ContextBridge::setPanorama(std::int64_t trackId, float pan)
{
    CallScope call("setPanorama", {arg(trackId), arg(pan)});
    locked([&](Engine &e) {
        if (TrackState *track = trackOf(e, trackId))
            track->pan = pan;
    });
}

float ContextBridge::getPanorama(std::int64_t trackId)
{
    CallScope call("getPanorama", {arg(trackId)});
    return locked([&](Engine &e) {
        TrackState *track = trackOf(e, trackId);
        return track ? track->pan : 0.0f;
    });
}

std::int64_t ContextBridge::addPattern(std::int64_t trackId)
{
    CallScope call("addPattern", {arg(trackId)});
    return locked([&](Engine &e) -> std::int64_t {
        TrackState *track = trackOf(e, trackId);
        if (!track)
            return 0;
        const std::int64_t id = takeId(e);
        if (id != 0)
            track->patterns[id] = PatternState();
        return id;
    });
}

bool ContextBridge::removePattern(std::int64_t trackId, std::int64_t patternId)
{
    CallScope call("removePattern", {arg(trackId), arg(patternId)});
    return locked([&](Engine &e) {
        TrackState *track = trackOf(e, trackId);
        return track && track->patterns.erase(patternId) > 0;
    });
}

bool ContextBridge::setPatternMute(std::int64_t trackId, std::int64_t patternId, bool mute)
{
    CallScope call("setPatternMute", {arg(trackId), arg(patternId), arg(mute)});
    return locked([&](Engine &e) {
        PatternState *pattern = patternOf(e, trackId, patternId);
        if (pattern)
            pattern->mute = mute;
        return pattern != nullptr;
    });
}

bool ContextBridge::getPatternMute(std::int64_t trackId, std::int64_t patternId)
{
    CallScope call("getPatternMute", {arg(trackId), arg(patternId)});
    return locked([&](Engine &e) {
        PatternState *pattern = patternOf(e, trackId, patternId);
        return pattern && pattern->mute;
    });
}

// The four times are stored as given, without checking their order. An unknown pattern is ignored;
// only the call record shows the attempt.
void ContextBridge::setPatternRange(std::int64_t trackId, std::int64_t patternId,
    double realStartSec, double realEndSec, double playStartSec, double playEndSec)
{
    CallScope call("setPatternRange",
        {arg(trackId), arg(patternId), arg(realStartSec), arg(realEndSec), arg(playStartSec),
            arg(playEndSec)});
    locked([&](Engine &e) {
        if (PatternState *pattern = patternOf(e, trackId, patternId))
            pattern->range
                = FakeEngine::PatternRange {realStartSec, realEndSec, playStartSec, playEndSec};
    });
}

std::int64_t ContextBridge::addSegment(std::int64_t trackId, std::int64_t patternId)
{
    CallScope call("addSegment", {arg(trackId), arg(patternId)});
    return locked([&](Engine &e) -> std::int64_t {
        PatternState *pattern = patternOf(e, trackId, patternId);
        if (!pattern)
            return 0;
        const std::int64_t id = takeId(e);
        if (id != 0)
            pattern->segments[id] = SegmentState();
        return id;
    });
}

bool ContextBridge::removeSegment(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    CallScope call("removeSegment", {arg(trackId), arg(patternId), arg(segmentId)});
    return locked([&](Engine &e) {
        PatternState *pattern = patternOf(e, trackId, patternId);
        const bool removed = pattern && pattern->segments.erase(segmentId) > 0;
        // A scripted result replaces only the answer. With false scripted, an existing segment is
        // still erased, which lets a test see how the caller copes with a reported failure.
        return e.script.removeSegmentResult.value_or(removed);
    });
}

bool ContextBridge::setSegmentMute(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, bool mute)
{
    CallScope call("setSegmentMute", {arg(trackId), arg(patternId), arg(segmentId), arg(mute)});
    return locked([&](Engine &e) {
        SegmentState *segment = segmentOf(e, trackId, patternId, segmentId);
        if (segment)
            segment->pub.mute = mute;
        return segment != nullptr;
    });
}

bool ContextBridge::getSegmentMute(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    CallScope call("getSegmentMute", {arg(trackId), arg(patternId), arg(segmentId)});
    return locked([&](Engine &e) {
        SegmentState *segment = segmentOf(e, trackId, patternId, segmentId);
        return segment && segment->pub.mute;
    });
}

void ContextBridge::setSegmentAutomationFunc(std::int64_t trackId, std::int64_t patternId,
    std::int64_t segmentId, const std::function<float(double)> &gainAtSec)
{
    // Functions cannot be compared or stored usefully in a QVariant, so the record holds only
    // whether one was given. An empty function clears the automation.
    CallScope call("setSegmentAutomationFunc",
        {arg(trackId), arg(patternId), arg(segmentId), arg(bool(gainAtSec))});
    locked([&](Engine &e) {
        if (SegmentState *segment = segmentOf(e, trackId, patternId, segmentId))
            segment->pub.automation = gainAtSec;
    });
}

bool ContextBridge::setSegment(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, const std::string &path)
{
    CallScope call("setSegment", {arg(trackId), arg(patternId), arg(segmentId), arg(path)});
    return locked([&](Engine &e) {
        SegmentState *segment = segmentOf(e, trackId, patternId, segmentId);
        const auto &failing = e.script.failingSegmentPaths;
        // Fails for an unknown segment or a path the script lists as failing. A scripted result
        // then overrides either outcome.
        bool ok = segment != nullptr
            && std::find(failing.begin(), failing.end(), path) == failing.end();
        ok = e.script.setSegmentResult.value_or(ok);
        // The segment is checked again because a scripted true can make ok true without one. On
        // failure the former path and audio stay.
        if (ok && segment) {
            segment->pub.path = path;
            auto file = e.script.files.find(path);
            // A path with no scripted file is still accepted; the segment then has a path but no
            // audio, and getSegmentAudioInfo returns an empty AudioInfo. Otherwise the segment
            // gets its own copy of the samples.
            segment->audio = file == e.script.files.end()
                ? nullptr
                : std::make_shared<const Audio>(file->second);
            segment->pointers
                = segment->audio ? pointersOf(*segment->audio) : std::vector<const float *>();
        }
        return ok;
    });
}

void ContextBridge::setSegmentVolume(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId, float gain)
{
    CallScope call("setSegmentVolume", {arg(trackId), arg(patternId), arg(segmentId), arg(gain)});
    locked([&](Engine &e) {
        if (SegmentState *segment = segmentOf(e, trackId, patternId, segmentId))
            segment->pub.volume = gain;
    });
}

float ContextBridge::getSegmentVolume(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    CallScope call("getSegmentVolume", {arg(trackId), arg(patternId), arg(segmentId)});
    return locked([&](Engine &e) {
        SegmentState *segment = segmentOf(e, trackId, patternId, segmentId);
        return segment ? segment->pub.volume : 0.0f;
    });
}

// The returned info points into the segment's storage. It holds until the segment is given another
// file or is removed, including by the removal of its pattern, track or context.
AudioInfo ContextBridge::getSegmentAudioInfo(
    std::int64_t trackId, std::int64_t patternId, std::int64_t segmentId)
{
    CallScope call("getSegmentAudioInfo", {arg(trackId), arg(patternId), arg(segmentId)});
    return locked([&](Engine &e) {
        SegmentState *segment = segmentOf(e, trackId, patternId, segmentId);
        return segment ? infoOf(segment->audio.get(), segment->pointers) : AudioInfo();
    });
}

void ContextBridge::setSegmentRange(std::int64_t trackId, std::int64_t patternId,
    std::int64_t segmentId, double startSec, double endSec)
{
    CallScope call("setSegmentRange",
        {arg(trackId), arg(patternId), arg(segmentId), arg(startSec), arg(endSec)});
    locked([&](Engine &e) {
        if (SegmentState *segment = segmentOf(e, trackId, patternId, segmentId)) {
            segment->pub.startSec = startSec;
            segment->pub.endSec = endSec;
            // Separates a range set to 0 and 0 from one that was never set.
            segment->pub.rangeSet = true;
        }
    });
}

bool ContextBridge::startBeat()
{
    CallScope call("startBeat");
    return locked([](Engine &e) {
        // Without a scripted result, starting succeeds exactly when a context exists.
        const bool ok = e.script.startBeatResult.value_or(e.context);
        // Success and playing are scripted apart, so a test can have a start that reports true
        // while getIsPlaying stays false.
        if (ok && e.script.startBeatPlays)
            e.playing = true;
        return ok;
    });
}

bool ContextBridge::getIsPlaying()
{
    CallScope call("getIsPlaying");
    return locked([](Engine &e) { return e.context && e.playing; });
}

bool ContextBridge::stopBeat()
{
    CallScope call("stopBeat");
    return locked([](Engine &e) {
        // Succeeds by default even without a context. A scripted false leaves the engine playing.
        const bool ok = e.script.stopBeatResult.value_or(true);
        if (ok)
            e.playing = false;
        return ok;
    });
}

bool ContextBridge::seek(double seconds)
{
    CallScope call("seek", {arg(seconds)});
    return locked([&](Engine &e) {
        // Needs a context unless scripted otherwise. The time is not limited, so a negative value
        // is stored as it is.
        const bool ok = e.script.seekResult.value_or(e.context);
        if (ok)
            e.time = seconds;
        return ok;
    });
}

double ContextBridge::getCurrentTime()
{
    CallScope call("getCurrentTime");
    return locked([](Engine &e) { return e.context ? e.time : 0.0; });
}

void ContextBridge::registerPlaybackProgressHandler(std::function<void(double)> handler)
{
    CallScope call("registerPlaybackProgressHandler", {arg(bool(handler))});
    store(&Handlers::progress, std::move(handler));
}

void ContextBridge::pluginAudioCallBack(std::int64_t startSample, std::int64_t sampleCount,
    double sampleRate, float *left, float *right)
{
    CallScope call("pluginAudioCallBack", {arg(startSample), arg(sampleCount), arg(sampleRate)});
    // Outside plug-in mode, or without a context, the buffers are left untouched, so a caller's
    // fill values show whether the engine rendered.
    if (!locked([](Engine &e) { return e.pluginMode && e.context; }))
        return;
    // Writes silence without holding the lock. Either channel may be null, and a count of zero or
    // less writes nothing.
    for (std::int64_t i = 0; i < sampleCount; ++i) {
        if (left)
            left[i] = 0.0f;
        if (right)
            right[i] = 0.0f;
    }
}

bool ContextBridge::exportAudio(const std::string &path, int channelCount, double sampleRate,
    int bitsPerSample, double startSec, double lengthSec)
{
    CallScope call("exportAudio",
        {arg(path), arg(channelCount), arg(sampleRate), arg(bitsPerSample), arg(startSec),
            arg(lengthSec)});
    return locked([&](Engine &e) {
        // Only checks the request: no file is written and no export report is sent, so tests
        // follow up with fireExportProgress, fireExportFinished or fireExportFailed. By default a
        // start of 0 and length of 2 succeeds, while a length of 0 fails.
        return e.script.exportAudioResult.value_or(e.context && startSec >= 0 && lengthSec > 0);
    });
}

void ContextBridge::cancelExport()
{
    CallScope call("cancelExport");
}

void ContextBridge::registerExportProgressHandler(std::function<void(double)> handler)
{
    CallScope call("registerExportProgressHandler", {arg(bool(handler))});
    store(&Handlers::exportProgress, std::move(handler));
}

void ContextBridge::registerExportFinishedHandler(std::function<void()> handler)
{
    CallScope call("registerExportFinishedHandler", {arg(bool(handler))});
    store(&Handlers::exportFinished, std::move(handler));
}

void ContextBridge::registerExportFailedHandler(std::function<void(std::string)> handler)
{
    CallScope call("registerExportFailedHandler", {arg(bool(handler))});
    store(&Handlers::exportFailed, std::move(handler));
}

void ContextBridge::setMetronomeBeats(const std::vector<MetronomeBeat> &beats)
{
    CallScope call("setMetronomeBeats", {arg(beats)});
    setWithContext(&Engine::beats, beats);
}

void ContextBridge::setSharedMetronomeBeats(const std::vector<MetronomeBeat> &beats)
{
    CallScope call("setSharedMetronomeBeats", {arg(beats)});
    setWithContext(&Engine::sharedBeats, beats);
}

void ContextBridge::setMetronomeOn(bool on)
{
    CallScope call("setMetronomeOn", {arg(on)});
    setWithContext(&Engine::metronomeOn, on);
}

void ContextBridge::setSharedMetronomeOn(bool on)
{
    CallScope call("setSharedMetronomeOn", {arg(on)});
    setWithContext(&Engine::sharedMetronomeOn, on);
}

bool ContextBridge::getMetronomeOn()
{
    CallScope call("getMetronomeOn");
    return locked([](Engine &e) { return e.context && e.metronomeOn; });
}

bool ContextBridge::getSharedMetronomeOn()
{
    CallScope call("getSharedMetronomeOn");
    return locked([](Engine &e) { return e.context && e.sharedMetronomeOn; });
}

void ContextBridge::seekSharedMetronome(double seconds)
{
    CallScope call("seekSharedMetronome", {arg(seconds)});
    setWithContext(&Engine::sharedPosition, seconds);
}

void ContextBridge::registerMetronomeBeatsHandler(std::function<void(int)> handler)
{
    CallScope call("registerMetronomeBeatsHandler", {arg(bool(handler))});
    store(&Handlers::metronome, std::move(handler));
}

void ContextBridge::registerSharedMetronomeBeatsHandler(std::function<void(int)> handler)
{
    CallScope call("registerSharedMetronomeBeatsHandler", {arg(bool(handler))});
    store(&Handlers::sharedMetronome, std::move(handler));
}

void ContextBridge::registerRMSHandler(std::function<void(long long, float, float)> handler)
{
    CallScope call("registerRMSHandler", {arg(bool(handler))});
    store(&Handlers::trackRMS, std::move(handler));
}

void ContextBridge::registerPeakHandler(std::function<void(long long, float, float)> handler)
{
    CallScope call("registerPeakHandler", {arg(bool(handler))});
    store(&Handlers::trackPeak, std::move(handler));
}

void ContextBridge::registerMasterRMSHandler(std::function<void(float, float)> handler)
{
    CallScope call("registerMasterRMSHandler", {arg(bool(handler))});
    store(&Handlers::masterRMS, std::move(handler));
}

void ContextBridge::registerMasterPeakHandler(std::function<void(float, float)> handler)
{
    CallScope call("registerMasterPeakHandler", {arg(bool(handler))});
    store(&Handlers::masterPeak, std::move(handler));
}

void ContextBridge::setRMSLength(double seconds)
{
    CallScope call("setRMSLength", {arg(seconds)});
    setWithContext(&Engine::rmsLength, seconds);
}

void ContextBridge::setPeakLength(double seconds)
{
    CallScope call("setPeakLength", {arg(seconds)});
    setWithContext(&Engine::peakLength, seconds);
}

double ContextBridge::getRMSLength()
{
    CallScope call("getRMSLength");
    // Zero means no context; with one, the default is 1.0 until it is set.
    return locked([](Engine &e) { return e.context ? e.rmsLength : 0.0; });
}

double ContextBridge::getPeakLength()
{
    CallScope call("getPeakLength");
    return locked([](Engine &e) { return e.context ? e.peakLength : 0.0; });
}

void ContextBridge::setMasterVolume(float gain)
{
    CallScope call("setMasterVolume", {arg(gain)});
    setWithContext(&Engine::masterVolume, gain);
}

float ContextBridge::getMasterVolume()
{
    CallScope call("getMasterVolume");
    return locked([](Engine &e) { return e.context ? e.masterVolume : 0.0f; });
}

void ContextBridge::setFixedRecordDelayTime(int milliseconds)
{
    CallScope call("setFixedRecordDelayTime", {arg(milliseconds)});
    // Stored with or without a context, and kept when the context is released.
    locked([&](Engine &e) { e.recordDelay = milliseconds; });
}

int ContextBridge::getFixedRecordDelayTime()
{
    CallScope call("getFixedRecordDelayTime");
    return locked([](Engine &e) { return e.recordDelay; });
}

bool ContextBridge::startRecording(const std::string &path)
{
    CallScope call("startRecording", {arg(path)});
    return locked([&](Engine &e) {
        // Fails by default when a recording is already running, in which case the first path is
        // kept. No context is needed.
        const bool ok = e.script.startRecordingResult.value_or(!e.recording);
        if (ok) {
            e.recording = true;
            e.recordPath = path;
        }
        return ok;
    });
}

void ContextBridge::stopRecording()
{
    CallScope call("stopRecording");
    // The handler is copied under the lock and called after it, so it may use the facade. It is
    // taken only if a recording was running, so a second stop reports nothing.
    const std::function<void()> stopped = locked([](Engine &e) {
        const bool wasRecording = e.recording;
        e.recording = false;
        return wasRecording ? e.handlers.recorderStopped : std::function<void()>();
    });
    // As the engine: on the thread that stops the recording.
    if (stopped)
        stopped();
}

bool ContextBridge::getIsRecording()
{
    CallScope call("getIsRecording");
    return locked([](Engine &e) { return e.recording; });
}

void ContextBridge::readRecordData(const float *&data, unsigned long &count)
{
    CallScope call("readRecordData");
    locked([&](Engine &e) {
        // Points straight into the scripted samples without copying, so the pointer holds only
        // until the script's recordData is changed or the fake is reset. Empty data gives null and
        // a count of 0.
        data = e.script.recordData.empty() ? nullptr : e.script.recordData.data();
        count = static_cast<unsigned long>(e.script.recordData.size());
    });
}

void ContextBridge::registerRecorderProgressHandler(std::function<void(double)> handler)
{
    CallScope call("registerRecorderProgressHandler", {arg(bool(handler))});
    store(&Handlers::recorderProgress, std::move(handler));
}

void ContextBridge::registerRecorderStoppedHandler(std::function<void()> handler)
{
    CallScope call("registerRecorderStoppedHandler", {arg(bool(handler))});
    store(&Handlers::recorderStopped, std::move(handler));
}

void ContextBridge::setInputListeningIsOn(std::int64_t trackId, bool on)
{
    CallScope call("setInputListeningIsOn", {arg(trackId), arg(on)});
    locked([&](Engine &e) {
        if (TrackState *track = trackOf(e, trackId))
            track->listening = on;
    });
}

bool ContextBridge::getInputListeningIsOn(std::int64_t trackId)
{
    CallScope call("getInputListeningIsOn", {arg(trackId)});
    return locked([&](Engine &e) {
        TrackState *track = trackOf(e, trackId);
        return track && track->listening;
    });
}

void ContextBridge::registerInputRMSHandler(std::function<void(float, float)> handler)
{
    CallScope call("registerInputRMSHandler", {arg(bool(handler))});
    store(&Handlers::inputRMS, std::move(handler));
}

bool ContextBridge::startNote(int pitch)
{
    CallScope call("startNote", {arg(pitch)});
    // Succeeds unless scripted, whatever the pitch and without a context; the pitch is found only
    // in the call record.
    return locked([](Engine &e) { return e.script.startNoteResult.value_or(true); });
}

bool ContextBridge::stopNote(int pitch)
{
    CallScope call("stopNote", {arg(pitch)});
    return locked([](Engine &e) { return e.script.stopNoteResult.value_or(true); });
}

void ContextBridge::startChord(const std::vector<int> &pitches)
{
    CallScope call("startChord", {arg(pitches)});
}

void ContextBridge::stopChord(const std::vector<int> &pitches)
{
    CallScope call("stopChord", {arg(pitches)});
}

bool ContextBridge::setupSampler(
    const std::string &folder, const std::string &extension, int lowestPitch, int highestPitch)
{
    CallScope call(
        "setupSampler", {arg(folder), arg(extension), arg(lowestPitch), arg(highestPitch)});
    return locked([](Engine &e) { return e.script.setupSamplerResult.value_or(true); });
}

bool ContextBridge::setupChordSampler(
    const std::string &folder, const std::string &extension, int lowestPitch, int highestPitch)
{
    CallScope call(
        "setupChordSampler", {arg(folder), arg(extension), arg(lowestPitch), arg(highestPitch)});
    return locked([](Engine &e) { return e.script.setupChordSamplerResult.value_or(true); });
}

void ContextBridge::setIsRealTimeResampling(bool on)
{
    CallScope call("setIsRealTimeResampling", {arg(on)});
    locked([&](Engine &e) { e.realTimeResampling = on; });
}

bool ContextBridge::getIsRealTimeResampling()
{
    CallScope call("getIsRealTimeResampling");
    return locked([](Engine &e) { return e.realTimeResampling; });
}

void ContextBridge::setProjectSampleRate(double sampleRate)
{
    CallScope call("setProjectSampleRate", {arg(sampleRate)});
    const bool reload = locked([&](Engine &e) {
        // As the engine: a rate that is not positive and finite is only logged.
        if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
            return false;
        // An unchanged rate causes no reload. With a context at 48000, setting 44100 stores it and
        // sends both reports; setting 44100 again sends none.
        if (!e.context || sampleRate == e.projectSampleRate)
            return false;
        e.projectSampleRate = sampleRate;
        return true;
    });
    if (!reload)
        return;
    // As the engine: the reports go through its notifier and may arrive after the return.
    Notifier::instance().post(
        [] {
            // The handlers are looked up when the task runs, not when the rate is set, so one
            // registered in between is called. Both reports go in a single task, so no other
            // queued report can come between them.
            const auto [started, finished] = locked([](Engine &e) {
                return std::make_pair(e.handlers.reloadStarted, e.handlers.reloadFinished);
            });
            if (started)
                started();
            if (finished)
                finished();
        },
        FakeEngine::Wait::No);
}

double ContextBridge::getProjectSampleRate()
{
    CallScope call("getProjectSampleRate");
    // Without a context the answer is the default rate, even if setProjectSampleRateValue stored
    // another.
    return locked([](Engine &e) { return e.context ? e.projectSampleRate : 48000.0; });
}

void ContextBridge::registerProjectReloadStartedHandler(std::function<void()> handler)
{
    CallScope call("registerProjectReloadStartedHandler", {arg(bool(handler))});
    store(&Handlers::reloadStarted, std::move(handler));
}

void ContextBridge::registerProjectReloadFinishedHandler(std::function<void()> handler)
{
    CallScope call("registerProjectReloadFinishedHandler", {arg(bool(handler))});
    store(&Handlers::reloadFinished, std::move(handler));
}

std::int64_t ContextBridge::getDelaySampleCount()
{
    CallScope call("getDelaySampleCount");
    return locked([](Engine &e) { return e.context ? e.script.delaySampleCount : 0; });
}

// --- qov::AudioDevice

void AudioDevice::setIsPluginMode(bool on)
{
    CallScope call("setIsPluginMode", {arg(on)});
    // Not tied to a context, so it can be set before one is created and survives its release.
    locked([&](Engine &e) { e.pluginMode = on; });
}

bool AudioDevice::getIsPluginMode()
{
    CallScope call("getIsPluginMode");
    return locked([](Engine &e) { return e.pluginMode; });
}

void AudioDevice::restartAudioDeviceIfNeeded()
{
    CallScope call("restartAudioDeviceIfNeeded");
}

std::string AudioDevice::setupAudioDevice()
{
    CallScope call("setupAudioDevice");
    const auto [fires, error] = locked(
        [](Engine &e) { return std::make_pair(e.script.setupFiresResult, e.script.setupError); });
    // The scripted error goes to the setup handler on the notifier thread, possibly after this
    // method has returned. The return value is empty in every case, so a caller has to listen to
    // the handler.
    if (fires)
        fire(&Handlers::deviceSetupResult, FakeEngine::Wait::No, error);
    return {};
}

std::vector<std::string> AudioDevice::getAvailableDeviceTypes()
{
    CallScope call("getAvailableDeviceTypes");
    return locked([](Engine &e) { return e.script.deviceTypes; });
}

std::string AudioDevice::getCurrentAudioDeviceType()
{
    CallScope call("getCurrentAudioDeviceType");
    return locked([](Engine &e) { return e.script.currentDeviceType; });
}

void AudioDevice::setCurrentAudioDeviceType(const std::string &type)
{
    CallScope call("setCurrentAudioDeviceType", {arg(type)});
    locked([&](Engine &e) {
        const auto &types = e.script.deviceTypes;
        // A type that is not in the scripted list is dropped silently and the current one stays.
        if (std::find(types.begin(), types.end(), type) != types.end())
            e.script.currentDeviceType = type;
    });
}

std::vector<std::string> AudioDevice::getAllInputAudioDeviceNames()
{
    CallScope call("getAllInputAudioDeviceNames");
    return locked([](Engine &e) { return e.script.inputDeviceNames; });
}

std::vector<std::string> AudioDevice::getAllOutputAudioDeviceNames()
{
    CallScope call("getAllOutputAudioDeviceNames");
    return locked([](Engine &e) { return e.script.outputDeviceNames; });
}

std::string AudioDevice::getCurrentOutputAudioDeviceName()
{
    CallScope call("getCurrentOutputAudioDeviceName");
    return locked([](Engine &e) { return e.script.currentOutputDeviceName; });
}

std::string AudioDevice::getCurrentInputAudioDeviceName()
{
    CallScope call("getCurrentInputAudioDeviceName");
    return locked([](Engine &e) { return e.script.currentInputDeviceName; });
}

namespace {

// Shared by the input and output setters. A scripted error comes first, even for a known name;
// then the name has to be in the list. An empty result means success, and only then does current
// change. It takes references into the script, so it has to be called inside locked.
std::string openDevice(const std::vector<std::string> &names, const std::string &error,
    const std::string &name, std::string &current)
{
    if (!error.empty())
        return error;
    if (std::find(names.begin(), names.end(), name) == names.end())
        return "no current device: " + name;
    current = name;
    return {};
}

} // namespace

std::string AudioDevice::setCurrentOutputAudioDevice(const std::string &name)
{
    CallScope call("setCurrentOutputAudioDevice", {arg(name)});
    return locked([&](Engine &e) {
        return openDevice(e.script.outputDeviceNames, e.script.outputDeviceError, name,
            e.script.currentOutputDeviceName);
    });
}

std::string AudioDevice::setCurrentInputAudioDevice(const std::string &name)
{
    CallScope call("setCurrentInputAudioDevice", {arg(name)});
    return locked([&](Engine &e) {
        return openDevice(e.script.inputDeviceNames, e.script.inputDeviceError, name,
            e.script.currentInputDeviceName);
    });
}

bool AudioDevice::hasControlPanel()
{
    CallScope call("hasControlPanel");
    return locked([](Engine &e) { return e.script.hasControlPanel; });
}

void AudioDevice::showControlPanel()
{
    CallScope call("showControlPanel");
}

bool AudioDevice::hasSeparateInputsAndOutputs()
{
    CallScope call("hasSeparateInputsAndOutputs");
    return locked([](Engine &e) { return e.script.hasSeparateInputsAndOutputs; });
}

std::vector<double> AudioDevice::getAvailableSampleRates()
{
    CallScope call("getAvailableSampleRates");
    return locked([](Engine &e) { return e.script.sampleRates; });
}

double AudioDevice::getCurrentDeviceSampleRate()
{
    CallScope call("getCurrentDeviceSampleRate");
    return locked([](Engine &e) { return e.script.currentDeviceSampleRate; });
}

void AudioDevice::setCurrentDeviceSampleRate(double sampleRate)
{
    CallScope call("setCurrentDeviceSampleRate", {arg(sampleRate)});
    locked([&](Engine &e) {
        const auto &rates = e.script.sampleRates;
        // The rate has to match a listed one exactly. Otherwise the first listed rate is taken:
        // with 44100 and 48000 available, asking for 96000 gives 44100. With an empty list the
        // current rate stays.
        if (std::find(rates.begin(), rates.end(), sampleRate) != rates.end())
            e.script.currentDeviceSampleRate = sampleRate;
        else if (!rates.empty())
            e.script.currentDeviceSampleRate = rates.front();
    });
}

std::vector<std::string> AudioDevice::getAllOutputChannelsNames()
{
    CallScope call("getAllOutputChannelsNames");
    return locked([](Engine &e) { return e.script.outputChannelNames; });
}

int AudioDevice::getCurrentOutputChannelsIndex()
{
    CallScope call("getCurrentOutputChannelsIndex");
    return locked([](Engine &e) { return e.script.currentOutputChannelsIndex; });
}

void AudioDevice::setCurrentOutputChannelsIndex(int index)
{
    CallScope call("setCurrentOutputChannelsIndex", {arg(index)});
    // Every negative index is stored as -1, so -5 reads back as -1. There is no check against the
    // number of channel names.
    locked([&](Engine &e) { e.script.currentOutputChannelsIndex = index < 0 ? -1 : index; });
}

std::vector<std::string> AudioDevice::getAllInputChannelsNames()
{
    CallScope call("getAllInputChannelsNames");
    return locked([](Engine &e) { return e.script.inputChannelNames; });
}

int AudioDevice::getCurrentInputChannelsIndex()
{
    CallScope call("getCurrentInputChannelsIndex");
    return locked([](Engine &e) { return e.script.currentInputChannelsIndex; });
}

void AudioDevice::setCurrentInputChannelsIndex(int index)
{
    CallScope call("setCurrentInputChannelsIndex", {arg(index)});
    locked([&](Engine &e) { e.script.currentInputChannelsIndex = index < 0 ? -1 : index; });
}

std::vector<int> AudioDevice::getAvailableSamplesPerBlock()
{
    CallScope call("getAvailableSamplesPerBlock");
    return locked([](Engine &e) { return e.script.samplesPerBlockList; });
}

void AudioDevice::setSamplesPerBlock(int samples)
{
    CallScope call("setSamplesPerBlock", {arg(samples)});
    // Stored without comparing it to getAvailableSamplesPerBlock, so any value reads back.
    locked([&](Engine &e) { e.script.samplesPerBlock = samples; });
}

int AudioDevice::getSamplesPerBlock()
{
    CallScope call("getSamplesPerBlock");
    return locked([](Engine &e) { return e.script.samplesPerBlock; });
}

int AudioDevice::getDeviceBitDepth()
{
    CallScope call("getDeviceBitDepth");
    return locked([](Engine &e) { return e.script.bitDepth; });
}

void AudioDevice::registerDeviceChangedHandler(std::function<void()> handler)
{
    CallScope call("registerDeviceChangedHandler", {arg(bool(handler))});
    store(&Handlers::deviceChanged, std::move(handler));
}

void AudioDevice::registerDeviceSetupResultHandler(std::function<void(std::string)> handler)
{
    CallScope call("registerDeviceSetupResultHandler", {arg(bool(handler))});
    store(&Handlers::deviceSetupResult, std::move(handler));
}

// --- qov::AudioTool

AudioTool::AudioTool()
    : resource(std::make_unique<AudioResource>())
{ }

// Defined here, where AudioResource is a complete type; unique_ptr cannot delete an incomplete
// one.
AudioTool::~AudioTool() = default;

// Loads a scripted file into this tool. An empty path, an unknown file or one without channels
// returns false and leaves the earlier file loaded.
bool AudioTool::setInputAudioFile(const std::string &path)
{
    CallScope call("AudioTool::setInputAudioFile", {arg(path)});
    std::shared_ptr<const Audio> audio = locked([&](Engine &e) -> std::shared_ptr<const Audio> {
        auto file = e.script.files.find(path);
        if (path.empty() || file == e.script.files.end() || file->second.channels.empty())
            return nullptr;
        // Copied so that the tool can read its samples later without the lock, whatever happens to
        // the script.
        return std::make_shared<const Audio>(file->second);
    });
    if (!audio)
        return false;
    // Taken while audio is still valid, as the next line moves from it. Moving the shared pointer
    // does not move the samples, so the pointers stay right.
    resource->pointers = pointersOf(*audio);
    resource->audio = std::move(audio);
    return true;
}

AudioInfo AudioTool::getAudioInfo()
{
    CallScope call("AudioTool::getAudioInfo");
    // Reads only the tool's own file, so no lock is needed. The info holds until another file is
    // loaded or the tool is destroyed; before any load it is empty.
    return infoOf(resource->audio.get(), resource->pointers);
}

bool AudioTool::exportAudioMP3(const std::string &path, double startSec, double lengthSec)
{
    CallScope call("AudioTool::exportAudioMP3", {arg(path), arg(startSec), arg(lengthSec)});
    // By default an export succeeds exactly when a file is loaded. Nothing is written, and the
    // path and range are only recorded, not checked.
    const bool loaded = resource->audio != nullptr;
    return locked([&](Engine &e) { return e.script.toolExportResult.value_or(loaded); });
}

bool AudioTool::exportAudioMP3(const std::string &path)
{
    CallScope call("AudioTool::exportAudioMP3", {arg(path)});
    const bool loaded = resource->audio != nullptr;
    return locked([&](Engine &e) { return e.script.toolExportResult.value_or(loaded); });
}

bool AudioTool::exportAudioOgg(const std::string &path, double startSec, double lengthSec)
{
    CallScope call("AudioTool::exportAudioOgg", {arg(path), arg(startSec), arg(lengthSec)});
    const bool loaded = resource->audio != nullptr;
    return locked([&](Engine &e) { return e.script.toolExportResult.value_or(loaded); });
}

bool AudioTool::exportAudioOgg(const std::string &path)
{
    CallScope call("AudioTool::exportAudioOgg", {arg(path)});
    const bool loaded = resource->audio != nullptr;
    return locked([&](Engine &e) { return e.script.toolExportResult.value_or(loaded); });
}

double AudioTool::getAudioFileDuration(const std::string &path)
{
    CallScope call("AudioTool::getAudioFileDuration", {arg(path)});
    return locked([&](Engine &e) {
        // Durations are scripted apart from the files, so a file that loads may still report 0.0
        // here, as any path without an entry does. The tool's loaded file plays no part.
        auto it = e.script.fileDurations.find(path);
        return it == e.script.fileDurations.end() ? 0.0 : it->second;
    });
}

} // namespace qov
