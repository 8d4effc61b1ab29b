/*
 * Loads piano samples and generated tones into a PianoNotePlayerManager, renders it block by block
 * and measures the sound. setupPianoSourcePath turns files named after their pitch, such as
 * 60.wav, into a map of players; startNote and stopNote address them by pitch, and addToOutput
 * mixes them into the buffers. The helper play takes the device's part and returns the left
 * channel. Players keep their position between play calls, so successive calls continue the same
 * note.
 */
#include "PianoNotePlayerManager.h"
#include "TestPaths.h"

#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using qov::PianoNotePlayerManager;

const std::string kAssets = QOV_PIANO_ASSET_DIR;

// Follows the map's own order. The tests compare the result with ascending lists, so they rely on
// the map being sorted by pitch.
std::vector<int> pitchesOf(const PianoNotePlayerManager &manager)
{
    std::vector<int> pitches;
    for (const auto &entry : manager.getPlayerMap())
        pitches.push_back(entry.first);
    return pitches;
}

// Both ends are included; a from above to gives an empty list.
std::vector<int> range(int from, int to)
{
    std::vector<int> values;
    for (int v = from; v <= to; ++v)
        values.push_back(v);
    return values;
}

// Keeps the pitch as the file name, by which the manager finds it. copy_file throws if the target
// exists, so a pitch can be copied only once per folder.
void copyAsset(int pitch, const qovtest::TempFolder &folder)
{
    std::filesystem::copy_file(kAssets + "/" + std::to_string(pitch) + ".wav",
        folder.file(std::to_string(pitch) + ".wav"));
}

// Renders seconds of the manager's sound, as the device callback does, in blocks.
std::vector<float> play(PianoNotePlayerManager &manager, double sampleRate, double seconds,
    int blockSize = 512, std::vector<float> *right = nullptr)
{
    // Runs on each call, also right after startNote, so preparing has to keep a pending start.
    manager.prepareToPlay(blockSize, sampleRate);
    const int total = static_cast<int>(sampleRate * seconds);
    // addToOutput adds to what the buffers hold, so they have to begin at zero.
    std::vector<float> left(static_cast<std::size_t>(total), 0.0f);
    std::vector<float> rightOut(left.size(), 0.0f);
    for (int start = 0; start < total; start += blockSize) {
        // The last block may be shorter: 4800 samples in blocks of 512 make nine full blocks and
        // one of 192.
        const int n = std::min(blockSize, total - start);
        manager.addToOutput(left.data() + start, rightOut.data() + start, n);
    }
    if (right)
        *right = rightOut;
    return left;
}

// Peak of the samples from from up to, but not including, to, cut at the signal's end. An empty
// span gives 0, so a silence check has to name samples that exist.
float loudest(const std::vector<float> &signal, std::size_t from, std::size_t to)
{
    float peak = 0.0f;
    for (std::size_t i = from; i < to && i < signal.size(); ++i)
        peak = std::max(peak, std::abs(signal[i]));
    return peak;
}

TEST(PianoNotePlayerManager, LoadsThePitchesThatHaveAFile)
{
    qovtest::TempFolder folder;
    for (int pitch = 48; pitch <= 72; ++pitch)
        copyAsset(pitch, folder);
    PianoNotePlayerManager manager;
    // The range asked for is wider than the files present; pitches without a file are skipped and
    // do not make the setup fail.
    EXPECT_TRUE(manager.setupPianoSourcePath(folder.path(), "wav", 21, 108));
    EXPECT_EQ(pitchesOf(manager), range(48, 72));
}

TEST(PianoNotePlayerManager, BadSetupsLoadNothing)
{
    qovtest::TempFolder folder;
    copyAsset(60, folder);
    PianoNotePlayerManager manager;
    // True means that the folder could be used, not that anything was loaded: an empty range or an
    // unmatched extension still succeeds, while a missing folder, an empty path or a plain file is
    // refused.
    EXPECT_TRUE(manager.setupPianoSourcePath(folder.path(), "wav", 72, 48)); // empty range
    EXPECT_FALSE(manager.setupPianoSourcePath(folder.file("missing"), "wav", 21, 108));
    EXPECT_FALSE(manager.setupPianoSourcePath("", "wav", 21, 108));
    EXPECT_FALSE(manager.setupPianoSourcePath(folder.file("60.wav"), "wav", 21, 108)); // a file
    EXPECT_TRUE(manager.setupPianoSourcePath(folder.path(), "mp3", 21, 108)); // no such files
    EXPECT_TRUE(pitchesOf(manager).empty());
    EXPECT_FALSE(manager.startNote(60));
    EXPECT_FALSE(manager.stopNote(60));
}

TEST(PianoNotePlayerManager, AFileNoReaderAcceptsGivesNoPlayer)
{
    qovtest::TempFolder folder;
    copyAsset(61, folder);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the setup reads it.
    std::ofstream(folder.file("60.wav")) << "not audio at all";
    PianoNotePlayerManager manager;
    EXPECT_TRUE(manager.setupPianoSourcePath(folder.path(), "wav", 60, 61));
    EXPECT_EQ(pitchesOf(manager), std::vector<int> {61});
    EXPECT_FALSE(manager.startNote(60));
    EXPECT_TRUE(manager.startNote(61));
    EXPECT_TRUE(manager.stopNote(61));
}

TEST(PianoNotePlayerManager, ALaterSetupReplacesOnlyThePitchesItFinds)
{
    qovtest::TempFolder first;
    qovtest::TempFolder second;
    copyAsset(60, first);
    copyAsset(62, first);
    copyAsset(62, second);
    copyAsset(64, second);
    PianoNotePlayerManager manager;
    ASSERT_TRUE(manager.setupPianoSourcePath(first.path(), "wav", 40, 102));
    // A copy, so the old entries can still be compared after the second setup has changed the
    // manager's map.
    const auto before = manager.getPlayerMap();
    ASSERT_TRUE(manager.setupPianoSourcePath(second.path(), "wav", 40, 102));
    const auto after = manager.getPlayerMap();
    // 60 is only in the first folder and keeps its player, 62 is in both and gets a new one, 64 is
    // added.
    EXPECT_EQ(pitchesOf(manager), (std::vector<int> {60, 62, 64}));
    EXPECT_EQ(after.at(60), before.at(60));
    EXPECT_NE(after.at(62), before.at(62));
}

TEST(PianoNotePlayerManager, ANoteSoundsAtItsPitchAndRingsToItsEnd)
{
    PianoNotePlayerManager manager;
    ASSERT_TRUE(manager.setupPianoSourcePath(kAssets, "wav", 40, 102));
    EXPECT_EQ(loudest(play(manager, 48000.0, 0.1), 0, 4800), 0.0f); // nothing started yet

    ASSERT_TRUE(manager.startNote(69));
    EXPECT_TRUE(manager.stopNote(69)); // the note rings on regardless
    std::vector<float> right;
    const std::vector<float> left = play(manager, 48000.0, 2.0, 512, &right);
    EXPECT_EQ(left, right); // a mono sample sounds on both sides
    EXPECT_GT(loudest(left, 0, 4800), 0.2f);
    // Samples 2400 to 24000 are 0.05 s to 0.5 s of the note, past its onset and well before its
    // end. Pitch 69 is the MIDI number of the A at 440 Hz.
    const std::vector<float> body(left.begin() + 2400, left.begin() + 24000);
    EXPECT_NEAR(qovtest::estimateFrequency(body, 48000.0, 440.0), 440.0, 2.0);
    EXPECT_EQ(loudest(left, 48000 * 3 / 2 + 100, left.size()), 0.0f); // 1.5 s sample, then silence
}

// Keys at rest are not rendered: a player is silent until started, sounds while its sample
// plays, and is silent again once a block has run after its end or after a stop (whose
// fade-out that block plays).
TEST(PianoNotePlayerManager, APlayerIsSilentOnlyWhenNothingOfItCanSound)
{
    PianoNotePlayerManager manager;
    ASSERT_TRUE(manager.setupPianoSourcePath(kAssets, "wav", 69, 69));
    const auto player = manager.getPlayerMap().at(69);
    EXPECT_TRUE(player->isSilent());

    ASSERT_TRUE(manager.startNote(69));
    EXPECT_FALSE(player->isSilent()); // a pending start sounds at the next block
    std::vector<float> sound = play(manager, 48000.0, 0.1);
    EXPECT_GT(loudest(sound, 0, sound.size()), 0.2f);
    EXPECT_FALSE(player->isSilent());

    // The 1.5 s sample runs out; the block after its end leaves it silent.
    sound = play(manager, 48000.0, 2.0);
    // The call before already played 0.1 s, so the sample ends about 1.4 s into this one and
    // everything from 1.5 s on has to be zero.
    EXPECT_EQ(loudest(sound, 48000 * 3 / 2, sound.size()), 0.0f);
    EXPECT_TRUE(player->isSilent());

    // A stop fades the note out on the render thread, which must still render it.
    ASSERT_TRUE(manager.startNote(69));
    play(manager, 48000.0, 0.1);
    std::atomic<bool> stopped {false};
    // A stop that waits for its fade-out needs blocks rendered meanwhile, so it gets its own
    // thread while this one keeps rendering.
    std::thread stopper([&] {
        player->stop();
        stopped.store(true);
    });
    while (!stopped.load())
        play(manager, 48000.0, 0.02);
    stopper.join();
    // The loop above may end without a render after the stop. These 960 samples make sure that
    // blocks follow it.
    play(manager, 48000.0, 0.02);
    EXPECT_TRUE(player->isSilent());
    EXPECT_EQ(loudest(play(manager, 48000.0, 0.1), 0, 4800), 0.0f);
}

struct RateCase
{
    double fileRate;
    double deviceRate;
};

// The transport corrects for the file's own rate, whatever the device runs at.
TEST(PianoNotePlayerManager, SamplesPlayAtTheirPitchOnAnyDeviceRate)
{
    // Without the correction, the first pair would play the 500 Hz tone at 500 * 48000 / 44100,
    // about 544 Hz, far outside the tolerance of 1 Hz.
    for (const RateCase c : {RateCase {44100.0, 48000.0}, RateCase {48000.0, 48000.0},
             RateCase {44100.0, 44100.0}, RateCase {48000.0, 44100.0}}) {
        qovtest::TempFolder folder;
        ASSERT_TRUE(qovtest::writeSineWav(folder.file("60.wav"), 500.0, c.fileRate, 0.5));
        PianoNotePlayerManager manager;
        ASSERT_TRUE(manager.setupPianoSourcePath(folder.path(), "wav", 60, 60));
        ASSERT_TRUE(manager.startNote(60));
        // 0.3 s stays within the 0.5 s file, so no silence gets into the estimate; the first 1000
        // samples are left out as the onset.
        const std::vector<float> out = play(manager, c.deviceRate, 0.3);
        const std::vector<float> body(out.begin() + 1000, out.end());
        EXPECT_NEAR(qovtest::estimateFrequency(body, c.deviceRate, 500.0), 500.0, 1.0)
            << c.fileRate << " Hz file on a " << c.deviceRate << " Hz device";
    }
}

TEST(PianoNotePlayerManager, StartingAgainRestartsTheSample)
{
    PianoNotePlayerManager manager;
    ASSERT_TRUE(manager.setupPianoSourcePath(kAssets, "wav", 60, 60));
    ASSERT_TRUE(manager.startNote(60));
    const std::vector<float> first = play(manager, 48000.0, 512 / 48000.0);
    // Moves on into the sample, so a start that did not rewind would give a different sound next.
    play(manager, 48000.0, 0.2);
    ASSERT_TRUE(manager.startNote(60));
    const std::vector<float> again = play(manager, 48000.0, 512 / 48000.0);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_NEAR(again[i], first[i], 1e-6f) << i;
}

TEST(PianoNotePlayerManager, NotesSoundTogetherAdded)
{
    // A fresh manager for each render puts every note at its start, so the three signals line up
    // sample by sample.
    const auto render = [](const std::vector<int> &pitches) {
        PianoNotePlayerManager manager;
        EXPECT_TRUE(manager.setupPianoSourcePath(kAssets, "wav", 40, 102));
        for (int pitch : pitches)
            EXPECT_TRUE(manager.startNote(pitch));
        return play(manager, 48000.0, 0.25);
    };
    const std::vector<float> c = render({60});
    const std::vector<float> e = render({64});
    const std::vector<float> both = render({60, 64});
    for (std::size_t i = 0; i < both.size(); i += 97)
        ASSERT_NEAR(both[i], c[i] + e[i], 1e-5f) << i;
}

TEST(PianoNotePlayerManager, PlayersMadeAfterPreparationTakeTheDeviceRate)
{
    PianoNotePlayerManager manager;
    // There is no player yet to take the rate, so the manager has to keep it for those the setup
    // makes later.
    manager.prepareToPlay(256, 96000.0);
    ASSERT_TRUE(manager.setupPianoSourcePath(kAssets, "wav", 60, 61));
    for (const auto &entry : manager.getPlayerMap())
        EXPECT_EQ(entry.second->getPreparedRate(), 96000.0) << entry.first;
}

// The device thread renders while the application sets up and starts notes; neither waits
// for the other (run under a thread sanitizer, this also shows they never race).
TEST(PianoNotePlayerManager, SetUpWhileTheDeviceRenders)
{
    PianoNotePlayerManager manager;
    ASSERT_TRUE(manager.setupPianoSourcePath(kAssets, "wav", 60, 64));
    manager.prepareToPlay(256, 48000.0);
    std::atomic<bool> running {true};
    std::atomic<int> blocks {0};
    // The buffers are not cleared between blocks and just accumulate, as their values are not
    // looked at.
    std::thread device([&] {
        std::vector<float> left(256);
        std::vector<float> right(256);
        while (running) {
            manager.prepareToPlay(256, 48000.0);
            manager.addToOutput(left.data(), right.data(), 256);
            ++blocks;
        }
    });
    // Each round sets up all five pitches again while the device thread may be rendering them,
    // then starts one in turn: 60 to 64, then 60 again.
    for (int round = 0; round < 20; ++round) {
        EXPECT_TRUE(manager.setupPianoSourcePath(kAssets, "wav", 60, 64));
        EXPECT_TRUE(manager.startNote(60 + round % 5));
    }
    // The rounds may be over before the device thread has done much; this makes sure that it
    // really rendered.
    while (blocks < 50)
        std::this_thread::yield();
    running = false;
    device.join();
    EXPECT_EQ(pitchesOf(manager), range(60, 64));
}

} // namespace
