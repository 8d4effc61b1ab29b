/*
 * Runs one LV2 plug-in without audio inputs in-process, playing the part of its host. load finds
 * and instantiates it through lilv, connects the ports to memory owned here and activates it; run
 * then fills the atom inputs with time positions, processes one block and leaves the results for
 * output and latency. Impl keeps the URID table, the features, the port buffers and the transport
 * expected next, which helps decide whether a position is sent. saveState and restoreState
 * exchange properties with the plug-in through callbacks, and a new load drops the earlier
 * plug-in.
 */
#include "support/Lv2Host.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t kAtomBufferBytes = 64 * 1024;
constexpr char kJuceDigits[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

// Frees a lilv node at scope end.
struct Node
{
    explicit Node(LilvNode *node)
        : node(node)
    {
    }
    ~Node() { lilv_node_free(node); }
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    LilvNode *node;
};

} // namespace

// The features and options hold raw pointers into this object, so it has to stay at one address;
// Lv2Host keeps it on the heap for its whole life. release leaves the URID table alone, so a
// number handed out for one plug-in means the same URI for the next.
struct Lv2Host::Impl
{
    // --- urid ---
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris { std::string() }; // URID 0 is no URI

    // A new URI gets the size of uris before it is appended: the first becomes 1, the second 2,
    // and asking again returns the earlier number. ids and uris have to grow together, because
    // unmap uses the number as an index into uris.
    LV2_URID map(const char *uri)
    {
        const auto found = ids.find(uri);
        if (found != ids.end())
            return found->second;
        const auto id = LV2_URID(uris.size());
        uris.emplace_back(uri);
        ids.emplace(uri, id);
        return id;
    }
    const char *unmap(LV2_URID id) const
    {
        return id > 0 && id < uris.size() ? uris[id].c_str() : nullptr;
    }

    static LV2_URID mapFn(LV2_URID_Map_Handle handle, const char *uri)
    {
        return static_cast<Impl *>(handle)->map(uri);
    }
    static const char *unmapFn(LV2_URID_Unmap_Handle handle, LV2_URID id)
    {
        return static_cast<Impl *>(handle)->unmap(id);
    }

    LV2_URID_Map mapFeatureData { this, &Impl::mapFn };
    LV2_URID_Unmap unmapFeatureData { this, &Impl::unmapFn };

    // --- features ---
    std::int32_t minBlock = 1;
    std::int32_t maxBlock = 4096;
    float rate = 48000.0f;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature { LV2_URID__map, &mapFeatureData };
    LV2_Feature unmapFeature { LV2_URID__unmap, &unmapFeatureData };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, nullptr };
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    std::vector<const LV2_Feature *> features;

    void makeFeatures(double sampleRate, int maxBlockLength)
    {
        rate = float(sampleRate);
        maxBlock = maxBlockLength;
        const LV2_URID intType = map(LV2_ATOM__Int);
        // Each option carries the address of a member, not its value, so minBlock, maxBlock and
        // rate must live as long as the instance. The nominal length is simply the maximum. The
        // zeroed entry ends the list.
        options = {
            {LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__minBlockLength), sizeof(std::int32_t),
                intType, &minBlock},
            {LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__maxBlockLength), sizeof(std::int32_t),
                intType, &maxBlock},
            {LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__nominalBlockLength),
                sizeof(std::int32_t), intType, &maxBlock},
            {LV2_OPTIONS_INSTANCE, 0, map(LV2_PARAMETERS__sampleRate), sizeof(float),
                map(LV2_ATOM__Float), &rate},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
        };
        // The address is taken after the list is filled, since the assignment may move its
        // storage. The null pointer ends the feature array. boundedBlockLength promises blocks
        // between minBlock and maxBlock, and run keeps that promise by refusing other lengths.
        optionsFeature.data = options.data();
        features = {&mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr};
    }

    // --- plug-in ---
    LilvWorld *world = nullptr;
    LilvInstance *instance = nullptr;
    bool active = false;

    struct AtomBuffer
    {
        std::uint32_t port = 0;
        bool takesMidi = false;
        // Atoms need 64-bit alignment, which a vector of 64-bit words gives and a byte vector
        // would not promise. 64 KiB makes 8192 words.
        std::vector<std::uint64_t> words = std::vector<std::uint64_t>(kAtomBufferBytes / 8);
        void *data() { return words.data(); }
    };
    std::vector<AtomBuffer> atomInputs;
    std::vector<AtomBuffer> atomOutputs;
    std::vector<float> controls; // by port index
    int latencyPort = -1;
    int freewheelPort = -1;

    LV2_Atom_Forge forge {};
    // False from load until the first completed run, so that run counts as a change and sends a
    // position whatever the transport holds.
    bool haveExpected = false;
    Transport expected;

    ~Impl() { release(); }

    // Works from any stage of a load and may be called twice. The instance goes before the world
    // it was made from, and before the buffers its ports point into. Only an activated instance is
    // deactivated, because load can fail between instantiating and activating.
    void release()
    {
        if (instance) {
            if (active)
                lilv_instance_deactivate(instance);
            lilv_instance_free(instance);
        }
        instance = nullptr;
        active = false;
        if (world)
            lilv_world_free(world);
        world = nullptr;
        atomInputs.clear();
        atomOutputs.clear();
        controls.clear();
        latencyPort = -1;
        freewheelPort = -1;
        haveExpected = false;
    }

    // One time:Position event at `offset` frames into the block.
    void forgePosition(std::int64_t offset, std::int64_t frame, bool playing,
        double beatsPerMinute, PositionFields fields)
    {
        lv2_atom_forge_frame_time(&forge, offset);
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_object(&forge, &object, 0, map(LV2_TIME__Position));
        // Frame and speed can be left out to imitate hosts that send partial positions; the tempo
        // is always written. A stopped transport is speed 0, a playing one speed 1.
        if (fields.frame) {
            lv2_atom_forge_key(&forge, map(LV2_TIME__frame));
            lv2_atom_forge_long(&forge, frame);
        }
        if (fields.speed) {
            lv2_atom_forge_key(&forge, map(LV2_TIME__speed));
            lv2_atom_forge_float(&forge, playing ? 1.0f : 0.0f);
        }
        lv2_atom_forge_key(&forge, map(LV2_TIME__beatsPerMinute));
        lv2_atom_forge_float(&forge, float(beatsPerMinute));
        lv2_atom_forge_pop(&forge, &object);
    }

    // The block's sequence: the position at its start (when `transport` is given) and one
    // inside it (when `insideOffset` is 0 or more), nothing else.
    void writePositions(AtomBuffer &buffer, const Transport *transport, const Transport &now,
        PositionFields fields, int insideOffset, double insideBeatsPerMinute)
    {
        // Rewinds the forge to the start of the buffer, so the last block's events are replaced
        // even when no position follows: the plug-in then reads a valid, empty sequence.
        lv2_atom_forge_set_buffer(&forge, static_cast<std::uint8_t *>(buffer.data()),
            kAtomBufferBytes);
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head(&forge, &sequence, 0);
        if (transport)
            forgePosition(0, transport->frame, transport->playing, transport->beatsPerMinute, fields);
        // Written second because sequence events must be in time order. The frame advances only
        // while playing: with the block at frame 1000 and an offset of 64, the event says 1064, or
        // 1000 when stopped.
        if (insideOffset >= 0)
            forgePosition(insideOffset, now.frame + (now.playing ? insideOffset : 0), now.playing,
                insideBeatsPerMinute, fields);
        lv2_atom_forge_pop(&forge, &sequence);
    }

    // --- state ---
    struct StateCall
    {
        // Travels through the plug-in as the opaque handle. Saving sets only out and restoring
        // sets only in, so store must not touch in, nor retrieve out.
        Impl *impl;
        const State *in;
        State *out;
    };

    // Copies the value, as the plug-in's memory need not outlast the call. Key and type are stored
    // as URIs because URIDs depend on the order of mapping: a state saved by one host object can
    // then be restored by another. A number this host never issued is an error.
    static LV2_State_Status store(LV2_State_Handle handle, std::uint32_t key, const void *value,
        std::size_t size, std::uint32_t type, std::uint32_t)
    {
        auto *call = static_cast<StateCall *>(handle);
        const char *keyUri = call->impl->unmap(key);
        const char *typeUri = call->impl->unmap(type);
        if (!keyUri || !typeUri)
            return LV2_STATE_ERR_UNKNOWN;
        (*call->out)[keyUri]
            = StateValue {typeUri, std::string(static_cast<const char *>(value), size)};
        return LV2_STATE_SUCCESS;
    }

    // Returns null for an absent or unknown key. Otherwise the pointer leads straight into the
    // State given to restoreState, without a copy, so that State must stay unchanged until the
    // plug-in's restore returns.
    static const void *retrieve(LV2_State_Handle handle, std::uint32_t key, std::size_t *size,
        std::uint32_t *type, std::uint32_t *flags)
    {
        auto *call = static_cast<StateCall *>(handle);
        const char *keyUri = call->impl->unmap(key);
        const auto found = keyUri ? call->in->find(keyUri) : call->in->end();
        if (found == call->in->end())
            return nullptr;
        *size = found->second.bytes.size();
        *type = call->impl->map(found->second.type.c_str());
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return found->second.bytes.data();
    }

    // Null when nothing is loaded too, so saveState and restoreState then fail with the same
    // message as for a plug-in without the interface.
    const LV2_State_Interface *stateInterface() const
    {
        return instance ? static_cast<const LV2_State_Interface *>(
                   lilv_instance_get_extension_data(instance, LV2_STATE__interface))
                        : nullptr;
    }
};

// A block length below 1 becomes 1, which keeps the maximum from falling under minBlock. Both
// values are fixed for the object's life and apply to each plug-in it loads.
Lv2Host::Lv2Host(double sampleRate, int maxBlockLength)
    : m_impl(std::make_unique<Impl>())
    , m_sampleRate(sampleRate)
    , m_maxBlockLength(std::max(1, maxBlockLength))
{
    m_impl->makeFeatures(m_sampleRate, m_maxBlockLength);
    lv2_atom_forge_init(&m_impl->forge, &m_impl->mapFeatureData);
}

Lv2Host::~Lv2Host()
{
    unload();
}

bool Lv2Host::isLoaded() const
{
    return m_impl->instance != nullptr;
}

// Leaves m_error untouched, so load can set its message and then unload. Pointers obtained from
// output are invalid afterwards.
void Lv2Host::unload()
{
    m_impl->release();
    m_audioOutputs.clear();
}

// With an empty bundlePath lilv searches the installed bundles; otherwise only the given bundle is
// read. On failure the host is left unloaded with the reason in m_error, and the plug-in that was
// loaded before is gone as well.
bool Lv2Host::load(const std::string &uri, const std::string &bundlePath)
{
    unload();
    m_error.clear();
    Impl &d = *m_impl;
    d.world = lilv_world_new();
    if (bundlePath.empty()) {
        lilv_world_load_all(d.world);
    } else {
        // lilv expects a bundle URI to end in a slash, as the bundle's files are resolved relative
        // to it.
        std::string folder = bundlePath;
        if (folder.back() != '/')
            folder += '/';
        Node bundle(lilv_new_file_uri(d.world, nullptr, folder.c_str()));
        lilv_world_load_bundle(d.world, bundle.node);
    }
    Node uriNode(lilv_new_uri(d.world, uri.c_str()));
    const LilvPlugin *plugin
        = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(d.world), uriNode.node);
    if (!plugin) {
        m_error = "no plug-in " + uri + (bundlePath.empty() ? "" : " in " + bundlePath);
        unload();
        return false;
    }

    d.instance = lilv_plugin_instantiate(plugin, m_sampleRate, d.features.data());
    if (!d.instance) {
        m_error = "the plug-in " + uri + " refused to start";
        unload();
        return false;
    }

    Node audioClass(lilv_new_uri(d.world, LV2_CORE__AudioPort));
    Node controlClass(lilv_new_uri(d.world, LV2_CORE__ControlPort));
    Node atomClass(lilv_new_uri(d.world, LV2_ATOM__AtomPort));
    Node outputClass(lilv_new_uri(d.world, LV2_CORE__OutputPort));
    Node reportsLatency(lilv_new_uri(d.world, LV2_CORE__reportsLatency));
    Node optional(lilv_new_uri(d.world, LV2_CORE__connectionOptional));
    Node supports(lilv_new_uri(d.world, LV2_ATOM__supports));
    Node midiEvent(lilv_new_uri(d.world, LV2_MIDI__MidiEvent));
    Node designation(lilv_new_uri(d.world, LV2_CORE__designation));
    Node freeWheeling(lilv_new_uri(d.world, LV2_CORE__freeWheeling));

    const std::uint32_t ports = lilv_plugin_get_num_ports(plugin);
    // Sized once for all ports before any is connected, because the plug-in keeps the address of
    // its element. Ports of other kinds leave theirs unused, and a control without a default stays
    // at 0.
    d.controls.assign(ports, 0.0f);
    for (std::uint32_t i = 0; i < ports; ++i) {
        const LilvPort *port = lilv_plugin_get_port_by_index(plugin, i);
        const bool output = lilv_port_is_a(plugin, port, outputClass.node);
        if (lilv_port_is_a(plugin, port, audioClass.node)) {
            if (output) {
                // Can be connected at once: if the outer vector grows, the inner vectors are moved
                // and their sample storage stays where it is.
                m_audioOutputs.emplace_back(std::size_t(m_maxBlockLength), 0.0f);
                lilv_instance_connect_port(d.instance, i, m_audioOutputs.back().data());
            } else {
                m_error = "the plug-in has an audio input; this host feeds none";
                unload();
                return false;
            }
        } else if (lilv_port_is_a(plugin, port, atomClass.node)) {
            auto &list = output ? d.atomOutputs : d.atomInputs;
            list.emplace_back();
            list.back().port = i;
            LilvNodes *supported = lilv_port_get_value(plugin, port, supports.node);
            list.back().takesMidi = supported && lilv_nodes_contains(supported, midiEvent.node);
            lilv_nodes_free(supported);
        } else if (lilv_port_is_a(plugin, port, controlClass.node)) {
            LilvNode *defaultValue = nullptr;
            lilv_port_get_range(plugin, port, &defaultValue, nullptr, nullptr);
            if (defaultValue) {
                d.controls[i] = lilv_node_as_float(defaultValue);
                lilv_node_free(defaultValue);
            }
            // Only an output can report latency and only an input can be told of freewheeling, so
            // both port numbers stay -1 when the plug-in has no such port.
            if (output && lilv_port_has_property(plugin, port, reportsLatency.node))
                d.latencyPort = int(i);
            LilvNodes *designated = lilv_port_get_value(plugin, port, designation.node);
            if (!output && designated && lilv_nodes_contains(designated, freeWheeling.node))
                d.freewheelPort = int(i);
            lilv_nodes_free(designated);
            lilv_instance_connect_port(d.instance, i, &d.controls[i]);
        } else if (!lilv_port_has_property(plugin, port, optional.node)) {
            m_error = "the plug-in has a port of a kind this host does not know";
            unload();
            return false;
        }
    }
    // Buffers are connected once their vectors no longer move.
    for (auto &buffer : d.atomInputs)
        lilv_instance_connect_port(d.instance, buffer.port, buffer.data());
    for (auto &buffer : d.atomOutputs)
        lilv_instance_connect_port(d.instance, buffer.port, buffer.data());

    lilv_instance_activate(d.instance);
    d.active = true;
    return true;
}

// Processes one block. A wrong length or no plug-in returns false before anything changes, so a
// position set by addPositionInsideNextBlock stays pending and the expected transport is kept.
bool Lv2Host::run(int frames, const Transport &transport)
{
    Impl &d = *m_impl;
    if (!d.instance || frames < 1 || frames > m_maxBlockLength)
        return false;
    // Outside EveryBlock a position goes out only when the transport differs from the prediction.
    // After 256 frames from frame 1000 while playing, 1256 is expected: a block at 1256 sends
    // nothing, one at 5000 or with another tempo does.
    const bool sendPosition = m_positionMode == PositionMode::EveryBlock || !d.haveExpected
        || transport != d.expected;
    bool positioned = false;
    for (auto &buffer : d.atomInputs) {
        // Ardour maps no MIDI buffer to a MIDI input on an audio track: the input gets an
        // empty sequence, its positions included.
        const bool fed = !(m_positionMode == PositionMode::AudioTrack && buffer.takesMidi);
        const int inside = fed && m_insideOffset >= 0 && m_insideOffset < frames ? m_insideOffset : -1;
        d.writePositions(buffer, fed && sendPosition ? &transport : nullptr, transport,
            m_positionFields, inside, m_insideBeatsPerMinute);
        positioned = positioned || (fed && (sendPosition || inside >= 0));
    }
    // The inside position serves one block only, even if its offset did not fit: an offset of 300
    // in a 256-frame block is dropped, not carried over.
    m_insideOffset = -1;
    for (auto &buffer : d.atomOutputs) {
        auto *atom = static_cast<LV2_Atom *>(buffer.data());
        // On entry an output atom's size tells the plug-in how much room follows the header: 65536
        // minus 8 bytes, or 65528. The plug-in overwrites the header, so this is set again for
        // each block.
        atom->size = std::uint32_t(kAtomBufferBytes - sizeof(LV2_Atom));
        atom->type = d.map(LV2_ATOM__Chunk);
    }
    lilv_instance_run(d.instance, std::uint32_t(frames));
    m_lastHadPosition = positioned;
    // The prediction starts from the caller's transport and ignores the tempo of an inside
    // position. When the next block reports that new tempo, it counts as a change and is sent at
    // the block's start.
    d.expected = transport;
    if (transport.playing)
        d.expected.frame += frames;
    d.haveExpected = true;
    return true;
}

void Lv2Host::addPositionInsideNextBlock(int offset, double beatsPerMinute)
{
    m_insideOffset = offset;
    m_insideBeatsPerMinute = beatsPerMinute;
}

// Only changes the control value; the plug-in sees it at the next run. Each load puts the port
// back to its default.
bool Lv2Host::setFreewheeling(bool on)
{
    Impl &d = *m_impl;
    if (d.freewheelPort < 0)
        return false;
    d.controls[std::size_t(d.freewheelPort)] = on ? 1.0f : 0.0f;
    return true;
}

// Null for a channel out of range. The buffer has the maximum block length, but only the frames of
// the latest run belong to that run. Later runs reuse it, so copy what has to be kept.
const float *Lv2Host::output(int channel) const
{
    return channel >= 0 && channel < audioOutputCount() ? m_audioOutputs[std::size_t(channel)].data()
                                                        : nullptr;
}

// Reads the value the plug-in last wrote to its latency port, rounded to whole frames; 0 when it
// has no such port or none is loaded. It may be just the port's default until a block has run.
int Lv2Host::latency() const
{
    const Impl &d = *m_impl;
    return d.latencyPort >= 0 ? int(std::lround(d.controls[std::size_t(d.latencyPort)])) : 0;
}

// Empties the given state first, so nothing from an earlier save remains. After a failed save it
// may hold the properties stored up to then.
bool Lv2Host::saveState(State &state)
{
    state.clear();
    const LV2_State_Interface *iface = m_impl->stateInterface();
    if (!iface || !iface->save) {
        m_error = "the plug-in has no state interface";
        return false;
    }
    Impl::StateCall call {m_impl.get(), nullptr, &state};
    const LV2_State_Status status = iface->save(lilv_instance_get_handle(m_impl->instance),
        &Impl::store, &call, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, m_impl->features.data());
    if (status != LV2_STATE_SUCCESS) {
        m_error = "the plug-in failed to save its state";
        return false;
    }
    return true;
}

bool Lv2Host::restoreState(const State &state)
{
    const LV2_State_Interface *iface = m_impl->stateInterface();
    if (!iface || !iface->restore) {
        m_error = "the plug-in has no state interface";
        return false;
    }
    Impl::StateCall call {m_impl.get(), &state, nullptr};
    const LV2_State_Status status = iface->restore(lilv_instance_get_handle(m_impl->instance),
        &Impl::retrieve, &call, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
        m_impl->features.data());
    if (status != LV2_STATE_SUCCESS) {
        m_error = "the plug-in refused the state";
        return false;
    }
    return true;
}

// Writes the byte count, a dot, then the digits; the count is needed because the last digit may be
// partly padding. The single byte 0x01 has 8 bits and takes two digits: bits 0 to 5 give 1, the
// letter A, and bits 6 and 7 give 0, a dot, so the text is "1.A.".
std::string Lv2Host::juceBase64Encode(const std::string &bytes)
{
    // Six bits per digit, least significant bit first, as JUCE's MemoryBlock reads its bits.
    const std::size_t bits = bytes.size() * 8;
    std::string text = std::to_string(bytes.size()) + ".";
    for (std::size_t at = 0; at < bits; at += 6) {
        int value = 0;
        for (std::size_t b = 0; b < 6 && at + b < bits; ++b)
            if ((std::uint8_t(bytes[(at + b) / 8]) >> ((at + b) % 8)) & 1u)
                value |= 1 << b;
        text += kJuceDigits[value];
    }
    return text;
}

// Accepts just what the encoder would write, apart from trailing zero characters. "0." is valid
// and gives no bytes. On an unknown digit bytes may be partly filled, so it counts only when the
// result is true.
bool Lv2Host::juceBase64Decode(const std::string &text, std::string &bytes)
{
    bytes.clear();
    // The first dot ends the count, even though a dot is also a digit. At most 12 decimal digits
    // are allowed, so neither stoull nor the multiplication by 8 can overflow 64 bits.
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 12)
        return false;
    for (std::size_t i = 0; i < dot; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    const std::size_t size = std::stoull(text.substr(0, dot));
    const std::size_t bits = size * 8;
    // A stored string may end with its terminating zero.
    std::string digits = text.substr(dot + 1);
    while (!digits.empty() && digits.back() == '\0')
        digits.pop_back();
    // Rounds up to whole digits: 1 byte needs 2, 3 bytes need 4. Checked before the assignment
    // below, so a huge count with little text behind it allocates nothing.
    if (digits.size() != (bits + 5) / 6)
        return false;
    bytes.assign(size, '\0');
    std::size_t at = 0;
    for (const char c : digits) {
        // strchr also matches the terminating zero of the table, hence the separate test for a
        // zero character in the middle of the text.
        const char *found = std::strchr(kJuceDigits, c);
        if (!found || c == '\0')
            return false;
        const int value = int(found - kJuceDigits);
        // The second condition drops the padding bits of the last digit, which would otherwise be
        // written past the end of bytes.
        for (std::size_t b = 0; b < 6 && at + b < bits; ++b)
            if ((value >> b) & 1)
                bytes[(at + b) / 8] = char(std::uint8_t(bytes[(at + b) / 8]) | (1u << ((at + b) % 8)));
        at += 6;
    }
    return true;
}
