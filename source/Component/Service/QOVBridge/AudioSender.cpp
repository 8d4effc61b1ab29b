#include "Component/Service/QOVBridge/AudioSender.h"

#include <cstring>

#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"

namespace {

const std::string kReturnAudioTopic = "return_audio";

// count samples of silence as the field's content. Resize fills one value at a time; a
// cleared field keeps its room, so this is one memset per chunk.
float *silentSamples(google::protobuf::RepeatedField<float> *field, int count)
{
    field->Clear();
    field->Reserve(count);
    float *samples = field->AddNAlreadyReserved(count);
    std::memset(samples, 0, sizeof(float) * std::size_t(count));
    return samples;
}

} // namespace

AudioSender::AudioSender(SendFunction sendFunction, QObject *parent)
    : QObject(parent)
    , m_sendFunction(std::move(sendFunction))
{ }

bool AudioSender::isPlausibleBlock(const qovvst::process_block &block, const char **why)
{
    const char *fault = nullptr;
    if (block.sample_count() < 1 || block.sample_count() > kMaxBlockCount)
        fault = "sample count";
    else if (block.sample_rate() < kMinSampleRate || block.sample_rate() > kMaxSampleRate)
        fault = "sample rate";
    else if (block.sample_position() < 0 || block.sample_position() > kMaxPosition)
        fault = "sample position";
    else if (block.play_state() < 0 || block.play_state() > 2)
        fault = "play state";
    if (why)
        *why = fault;
    return !fault;
}

void AudioSender::onMsgReceive(const qovvst::process_block &block)
{
    const char *why = nullptr;
    if (!isPlausibleBlock(block, &why)) {
        QOV_LOG_WARN << "Dropped a host block with an impossible" << why << ": position"
                     << block.sample_position() << "count" << block.sample_count() << "rate"
                     << block.sample_rate() << "state" << block.play_state();
        return;
    }

    const qint32 state = block.play_state();
    m_playState = state;
    Q_EMIT playStateUpdateRequested(state);
    m_sampleRate = block.sample_rate();

    const bool playing = state != 0;
    const qint64 position = block.sample_position();
    if (m_sending && !playing) {
        stopSend();
    } else if (playing) {
        // A jump, a loop or a new stream of the plug-in: what was sent no longer continues
        // the host's playback. The plug-in keeps only chunks of its current id, so a new id
        // at the same position must restart too, or every chunk would be dropped.
        if (!m_sending || position != m_hostPosition || block.id() != m_streamId)
            sendFrom(position, block.id());
    }

    Q_EMIT progressUpdateRequested(double(position) / double(block.sample_rate()));
    if (!playing)
        return;

    m_hostPosition += block.sample_count();
    while (m_sending && m_renderPosition - m_hostPosition < kLookAhead)
        send(kChunkSize);
}

void AudioSender::send(qint64 sampleCount)
{
    if (sampleCount < 1 || sampleCount > kMaxBlockCount) {
        QOV_LOG_WARN << "No chunk of" << sampleCount << "samples sent.";
        return;
    }
    const int count = int(sampleCount);
    const qint64 position = m_renderPosition;

    m_chunk.Clear();
    m_chunk.set_topic(kReturnAudioTopic);
    qovvst::return_audio *audio = m_chunk.mutable_return_audio();
    qovvst::audio_buffer *buffer = audio->add_buffers();
    buffer->set_id(0);
    float *left = silentSamples(buffer->mutable_left(), count);
    float *right = silentSamples(buffer->mutable_right(), count);
    // Without the wrapper (teardown) the chunk goes out silent, as without a context.
    if (QOVBridgeWrapper *wrapper = QOVBridgeWrapper::instance())
        wrapper->pluginAudioCallBack(position, sampleCount, m_sampleRate, left, right);
    audio->set_sample_position(position);
    audio->set_sample_count(sampleCount);
    audio->set_id(m_streamId);

    if (m_sendFunction) {
        m_sendFunction(m_chunk);
    } else if (QOVBridgeService *service = QOVBridgeService::instance()) {
        service->sendQOVvstMsg(m_chunk);
    }
    m_renderPosition = position + sampleCount;
}

void AudioSender::sendFrom(qint64 position, qint64 id)
{
    m_streamId = id;
    m_sending = true;
    m_renderPosition = position;
    m_hostPosition = position;
}

void AudioSender::stopSend()
{
    m_sending = false;
}

void AudioSender::exit()
{
    m_playState = 0;
    m_sending = false;
}
