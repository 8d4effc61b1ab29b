/*
 * Loads piano samples into a map of players by pitch and mixes the sounding ones into the output.
 * Set-up builds its players first and then publishes a new map, while the other methods open the
 * current map through a Reader, which keeps it and its players alive until they return. A start
 * only marks the player and raises a counter; the render thread picks both up in its next block.
 * The prepared block size and rate are remembered, so players loaded later begin with them.
 */
#include "PianoNotePlayerManager.h"

#include "FilePath.h"

#include <algorithm>
#include <utility>

namespace qov {

namespace {

constexpr int kLowestMidiPitch = 0;
constexpr int kHighestMidiPitch = 127;

} // namespace

PianoNotePlayerManager::PianoNotePlayerManager() = default;

PianoNotePlayerManager::~PianoNotePlayerManager() = default;

bool PianoNotePlayerManager::setupPianoSourcePath(
    const std::string &folder, const std::string &extension, int lowestPitch, int highestPitch)
{
    const juce::File directory = fileFromPath(folder);
    if (!directory.isDirectory())
        return false;
    // An inverted range asks for no pitches, which is no failure: the folder exists.
    if (highestPitch < lowestPitch)
        return true;

    const int blockSize = m_preparedBlockSize.load(std::memory_order_acquire);
    const double rate = m_preparedRate.load(std::memory_order_acquire);
    // The extension comes without its dot: pitch 60 with "wav" reads "60.wav".
    const juce::String suffix
        = "." + juce::String::fromUTF8(extension.data(), static_cast<int>(extension.size()));
    // The files are read into this private map, so the published one stays in use during the slow
    // part.
    PlayerMap loaded;
    for (int pitch = std::max(lowestPitch, kLowestMidiPitch);
         pitch <= std::min(highestPitch, kHighestMidiPitch); ++pitch) {
        const juce::File file = directory.getChildFile(juce::String(pitch) + suffix);
        if (!file.existsAsFile())
            continue;
        auto player = std::make_shared<PianoNotePlayer>(
            file, blockSize > 0 ? blockSize : PianoNotePlayer::kDefaultBlockSize, rate);
        if (player->isLoaded())
            loaded[pitch] = std::move(player);
    }
    // Publishing an unchanged map would only make this thread wait for the readers.
    if (loaded.empty())
        return true;

    // Works on a copy of the newest map: with 60 and 61 present and 61 and 62 loaded, 60 keeps its
    // player, 61 gets a new one and 62 is added.
    m_players.update([&loaded](const PlayerMap *current) {
        auto next = current ? std::make_unique<PlayerMap>(*current) : std::make_unique<PlayerMap>();
        for (auto &[pitch, player] : loaded)
            (*next)[pitch] = std::move(player);
        return next;
    });
    return true;
}

bool PianoNotePlayerManager::startNote(int pitch)
{
    const RealtimeSnapshot<PlayerMap>::Reader players(m_players);
    if (!players)
        return false;
    const auto found = players->find(pitch);
    if (found == players->end() || !found->second)
        return false;
    found->second->start();
    // Counted only after the start is pending. In the other order the render thread could note the
    // new count, find every player silent and then skip the blocks that should play this note.
    m_starts.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

bool PianoNotePlayerManager::stopNote(int pitch)
{
    const RealtimeSnapshot<PlayerMap>::Reader players(m_players);
    if (!players)
        return false;
    const auto found = players->find(pitch);
    return found != players->end() && found->second;
}

void PianoNotePlayerManager::prepareToPlay(int blockSize, double sampleRate)
{
    if (!(sampleRate > 0.0))
        return;
    // Stored before the map is opened, so a set-up that begins later uses these values even when
    // there are no players yet.
    m_preparedBlockSize.store(blockSize, std::memory_order_release);
    m_preparedRate.store(sampleRate, std::memory_order_release);
    const RealtimeSnapshot<PlayerMap>::Reader players(m_players);
    if (!players)
        return;
    for (const auto &entry : *players) {
        if (entry.second)
            entry.second->prepareToPlay(blockSize, sampleRate);
    }
}

PianoNotePlayerManager::PlayerMap PianoNotePlayerManager::getPlayerMap() const
{
    const RealtimeSnapshot<PlayerMap>::Reader players(m_players);
    return players ? *players.get() : PlayerMap();
}

void PianoNotePlayerManager::addToOutput(float *left, float *right, int numSamples)
{
    const RealtimeSnapshot<PlayerMap>::Reader players(m_players);
    if (!players || players->empty())
        return;
    // Nothing sounds most of the time: with no start since all keys were last found at rest,
    // a block costs nothing; else each key at rest costs one look.
    const std::uint64_t starts = m_starts.load(std::memory_order_acquire);
    if (m_allSilent && starts == m_startsSeenSilent)
        return;
    // A fading player still counts as sounding, so its tail is rendered before the shortcut above
    // applies.
    const bool anySounding = std::any_of(players->begin(), players->end(),
        [](const auto &entry) { return entry.second && !entry.second->isSilent(); });
    m_allSilent = !anySounding;
    m_startsSeenSilent = starts;
    if (!anySounding)
        return;
    float *mix[2] = {m_mix[0], m_mix[1]};
    float *voiceChannels[2] = {m_voice[0], m_voice[1]};
    // The scratch arrays hold kChunk frames, so longer blocks are split: 1200 frames run as 512,
    // 512 and 176.
    for (int start = 0; start < numSamples; start += kChunk) {
        const int count = std::min(kChunk, numSamples - start);
        juce::FloatVectorOperations::clear(mix[0], count);
        juce::FloatVectorOperations::clear(mix[1], count);
        for (const auto &entry : *players) {
            if (!entry.second || entry.second->isSilent())
                continue;
            // Wraps the scratch memory without copying it. The clear that follows removes what the
            // previous player left there.
            juce::AudioBuffer<float> voice(voiceChannels, 2, count);
            voice.clear();
            entry.second->getNextAudioBlock(juce::AudioSourceChannelInfo(&voice, 0, count));
            juce::FloatVectorOperations::add(mix[0], voiceChannels[0], count);
            juce::FloatVectorOperations::add(mix[1], voiceChannels[1], count);
        }
        // With a null side the players are still rendered, so they advance at the same pace.
        if (left)
            juce::FloatVectorOperations::add(left + start, mix[0], count);
        if (right)
            juce::FloatVectorOperations::add(right + start, mix[1], count);
    }
}

} // namespace qov
