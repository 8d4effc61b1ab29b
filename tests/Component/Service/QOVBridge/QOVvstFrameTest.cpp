/*
 * Checks the frame format that both ends of the bridge share: an 8-byte header of magic number and
 * payload length, followed by a serialized message. Golden frames pin the bytes written; the same
 * frames are then fed to a FrameReader whole, split or joined, and a Recorder keeps what the
 * reader dispatches. The other tests cover bad input and the payload limit, telling apart a
 * payload that is skipped from a header error that stops the reader until reset(). The last ones
 * fix which sub-message belongs to which topic and how large an audio frame gets.
 */
#include "proto/QOVvstFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qovvst::FrameError;
using qovvst::FrameReader;
using qovvst::QOVvstMsg;

// Takes ints because a value such as 0xE4 in braces would be a narrowing conversion to a signed
// char. Built byte by byte, the string can also hold zeros, at which a plain literal would end.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values)
        out.push_back(char(value));
    return out;
}

std::string header(std::uint32_t length)
{
    return qovvst::frameHeader(length);
}

// One message with its exact frame. The name must equal the message's topic, since the split test
// compares the two.
struct Golden
{
    const char *name;
    QOVvstMsg message;
    std::string frame;
};

std::vector<Golden> goldenFrames()
{
    std::vector<Golden> golden;
    golden.push_back({"studio_prepared", qovvst::makeMessage("studio_prepared"),
        bytes({0xE4, 0xB9, 0x17, 0x5C, 0x13, 0, 0, 0, 0x0A, 0x0F}) + "studio_prepared"
            + bytes({0x7A, 0x00})});

    QOVvstMsg play = qovvst::makeMessage("studio_call_play");
    play.mutable_studio_call_play()->set_position(48000);
    golden.push_back({"studio_call_play", play,
        bytes({0xE4, 0xB9, 0x17, 0x5C, 0x18, 0, 0, 0, 0x0A, 0x10}) + "studio_call_play"
            + bytes({0x6A, 0x04, 0x08, 0x80, 0xF7, 0x02})});

    QOVvstMsg block = qovvst::makeMessage("process_block");
    // Zero is the default value and is left out of the bytes, so the sub-message starts with the
    // sample count.
    block.mutable_process_block()->set_sample_position(0);
    block.mutable_process_block()->set_sample_count(512);
    block.mutable_process_block()->set_sample_rate(48000);
    block.mutable_process_block()->set_id(7);
    block.mutable_process_block()->set_play_state(2);
    golden.push_back({"process_block", block,
        bytes({0xE4, 0xB9, 0x17, 0x5C, 0x1C, 0, 0, 0, 0x0A, 0x0D}) + "process_block"
            + bytes(
                {0x42, 0x0B, 0x10, 0x80, 0x04, 0x18, 0x80, 0xF7, 0x02, 0x30, 0x07, 0x38, 0x02})});
    return golden;
}

// Records what a reader dispatches, as serialized messages for plain comparison.
struct Recorder
{
    std::vector<QOVvstMsg> messages;
    FrameReader::Handler handler()
    {
        // The handler holds a pointer to this recorder, so the recorder must stay in place for as
        // long as the handler is in use. Each message is copied, because the parameter is just a
        // reference.
        return [this](const QOVvstMsg &message) { messages.push_back(message); };
    }
};

std::string serialized(const QOVvstMsg &message)
{
    return message.SerializeAsString();
}

TEST(QOVvstFrameTest, GoldenFramesAreWrittenByteForByte)
{
    for (const Golden &golden : goldenFrames()) {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(qovvst::writeFrame(golden.message), golden.frame);
    }
    // Header plus payload: 8 + 19, 8 + 24 and 8 + 28.
    EXPECT_EQ(goldenFrames()[0].frame.size(), 27u);
    EXPECT_EQ(goldenFrames()[1].frame.size(), 32u);
    EXPECT_EQ(goldenFrames()[2].frame.size(), 36u);
}

TEST(QOVvstFrameTest, GoldenFramesAreReadBackAtEverySplit)
{
    for (const Golden &golden : goldenFrames()) {
        // Both ends are included. Split 0 feeds nothing first; a split at the full size dispatches
        // at once, and the empty second feed must not dispatch again.
        for (std::size_t split = 0; split <= golden.frame.size(); ++split) {
            SCOPED_TRACE(std::string(golden.name) + " split at " + std::to_string(split));
            FrameReader reader;
            Recorder recorder;
            reader.feed(golden.frame.data(), split, recorder.handler());
            EXPECT_EQ(recorder.messages.size(), split == golden.frame.size() ? 1u : 0u);
            const qovvst::FeedResult result = reader.feed(
                golden.frame.data() + split, golden.frame.size() - split, recorder.handler());
            EXPECT_TRUE(result.ok());
            ASSERT_EQ(recorder.messages.size(), 1u);
            EXPECT_EQ(recorder.messages[0].topic(), golden.name);
            EXPECT_EQ(serialized(recorder.messages[0]), serialized(golden.message));
            EXPECT_EQ(reader.bufferedBytes(), 0u);
        }
    }
}

TEST(QOVvstFrameTest, ByteByByteDispatchesEachFrameOnceWhenItsLastByteArrives)
{
    std::string stream;
    std::vector<std::size_t> ends;
    for (const Golden &golden : goldenFrames()) {
        stream += golden.frame;
        // The running ends of the frames in the joined stream: 27, 59 and 95.
        ends.push_back(stream.size());
    }
    FrameReader reader;
    Recorder recorder;
    std::size_t expected = 0;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        reader.feed(&stream[i], 1, recorder.handler());
        // The bound is tested first, since after the last frame there is no further end to compare
        // with. The first frame counts from index 26 on, its 27th byte.
        if (expected < ends.size() && i + 1 == ends[expected])
            ++expected;
        ASSERT_EQ(recorder.messages.size(), expected) << "after byte " << i;
    }
    EXPECT_EQ(recorder.messages[2].process_block().id(), 7);
}

TEST(QOVvstFrameTest, TwoFramesAndTheStartOfAThirdInOneRead)
{
    const std::vector<Golden> golden = goldenFrames();
    const std::string third = golden[2].frame;
    // Five bytes are less than a header, so the reader must keep them without being able to tell
    // the length of the frame yet.
    const std::string stream = golden[0].frame + golden[1].frame + third.substr(0, 5);
    FrameReader reader;
    Recorder recorder;
    const qovvst::FeedResult result = reader.feed(stream.data(), stream.size(), recorder.handler());
    EXPECT_EQ(result.dispatched, 2u);
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].topic(), "studio_prepared");
    EXPECT_EQ(recorder.messages[1].studio_call_play().position(), 48000);
    EXPECT_EQ(reader.bufferedBytes(), 5u);

    reader.feed(third.data() + 5, third.size() - 5, recorder.handler());
    ASSERT_EQ(recorder.messages.size(), 3u);
    EXPECT_EQ(recorder.messages[2].process_block().sample_count(), 512);
}

TEST(QOVvstFrameTest, ZeroLengthIsTheEmptyMessage)
{
    // A header on its own is a complete frame: an empty payload parses as a message with no field
    // set, so it counts as dispatched and not as unparsable.
    const std::string frame = header(0);
    FrameReader reader;
    Recorder recorder;
    const qovvst::FeedResult result = reader.feed(frame.data(), frame.size(), recorder.handler());
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.unparsable, 0u);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].topic().empty());
    EXPECT_FALSE(recorder.messages[0].has_send_project_data());
}

TEST(QOVvstFrameTest, MissingSubMessageReadsAsDefault)
{
    // Built by hand, because makeMessage() would add the sub-message that has to be absent here.
    // Reading an absent sub-message yields its default instance, hence the empty data.
    QOVvstMsg message;
    message.set_topic("send_project_data");
    const std::string frame = qovvst::writeFrame(message);
    FrameReader reader;
    Recorder recorder;
    reader.feed(frame.data(), frame.size(), recorder.handler());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_FALSE(recorder.messages[0].has_send_project_data());
    EXPECT_TRUE(recorder.messages[0].send_project_data().data().empty());
}

TEST(QOVvstFrameTest, UnparsablePayloadIsSkippedAndTheLinkGoesOn)
{
    // Each payload breaks one rule of the protobuf wire format, while its frame header still
    // states the true length.
    const struct
    {
        const char *name;
        std::string payload;
    } cases[] = {
        {"truncated topic", bytes({0x0A, 0x05}) + "ab"},
        {"sub-message longer than the payload", bytes({0x0A, 0x01, 'x', 0x42, 0x20, 0x10})},
        {"invalid wire type", bytes({0x0F, 0x00})},
        {"field number 0", bytes({0x00, 0x01})},
        {"invalid UTF-8 in topic", bytes({0x0A, 0x02, 0xC3, 0x28})},
        {"truncated varint", bytes({0x08, 0x80})},
    };
    const std::string good = goldenFrames()[0].frame;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // As the length is right, the reader can step over the bad payload and find the good frame
        // directly behind it.
        const std::string stream = header(std::uint32_t(c.payload.size())) + c.payload + good;
        FrameReader reader;
        Recorder recorder;
        const qovvst::FeedResult result
            = reader.feed(stream.data(), stream.size(), recorder.handler());
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(result.unparsable, 1u);
        EXPECT_EQ(result.dispatched, 1u);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].topic(), "studio_prepared");
    }
    EXPECT_NE(qovvst::unparsableText(1), "");
    EXPECT_EQ(qovvst::unparsableText(0), "");
}

TEST(QOVvstFrameTest, BadMagicDropsTheLinkWithTheValueRead)
{
    const std::string good = goldenFrames()[0].frame;
    // A good frame, then one byte of noise shifts every later header.
    const std::string stream = good + std::string(1, '\x01') + good;
    FrameReader reader;
    Recorder recorder;
    const qovvst::FeedResult result = reader.feed(stream.data(), stream.size(), recorder.handler());
    EXPECT_EQ(result.error, FrameError::BadMagic);
    // The reader takes four bytes from the noise on: 0x01, 0xE4, 0xB9, 0x17. Read with the lowest
    // byte first they give 0x17B9E401.
    EXPECT_EQ(result.errorValue, 0x17B9E401u);
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(qovvst::errorText(result.error, result.errorValue),
        "Magic number is not correct! " + std::to_string(0x17B9E401u));

    // The state lasts: nothing more is taken until the connection is replaced.
    const qovvst::FeedResult later = reader.feed(good.data(), good.size(), recorder.handler());
    EXPECT_EQ(later.error, FrameError::BadMagic);
    EXPECT_EQ(recorder.messages.size(), 1u);

    reader.reset();
    EXPECT_EQ(reader.error(), FrameError::None);
    reader.feed(good.data(), good.size(), recorder.handler());
    // One message from before the error and one after reset(); the frame offered in between was
    // not taken.
    EXPECT_EQ(recorder.messages.size(), 2u);
}

TEST(QOVvstFrameTest, LengthAboveTheLimitDropsTheLinkBeforeAnythingIsReserved)
{
    // The limit itself is allowed and one byte more is refused, both for the small limit and for
    // that of an established link.
    const struct
    {
        std::uint32_t limit;
        std::uint32_t length;
        bool refused;
    } cases[] = {
        {qovvst::kHelloPayloadLimit, qovvst::kHelloPayloadLimit, false},
        {qovvst::kHelloPayloadLimit, qovvst::kHelloPayloadLimit + 1, true},
        {qovvst::kHelloPayloadLimit, 0xFFFFFFFFu, true},
        {qovvst::linkPayloadLimit(512u << 20), (513u << 20) + 1, true},
        {qovvst::linkPayloadLimit(512u << 20), 513u << 20, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " / " + std::to_string(c.length));
        FrameReader reader(c.limit);
        Recorder recorder;
        // The 100 bytes must stay below the smallest accepted length. Otherwise that frame would
        // be complete and the check for no messages would fail.
        const std::string start = header(c.length) + std::string(100, '\0');
        const qovvst::FeedResult result
            = reader.feed(start.data(), start.size(), recorder.handler());
        EXPECT_EQ(result.error, c.refused ? FrameError::TooLong : FrameError::None);
        if (c.refused) {
            EXPECT_EQ(result.errorValue, c.length);
        }
        EXPECT_TRUE(recorder.messages.empty());
        // Growth follows the bytes that arrived (the string's own doubling at most).
        EXPECT_LE(reader.bufferedBytes(), start.size());
        // With 108 bytes fed, the capacity may reach 216. A buffer reserved by the announced
        // length would be far larger in the accepted case of 513 MiB.
        EXPECT_LE(reader.bufferCapacity(), 2 * start.size());
    }
}

TEST(QOVvstFrameTest, LinkLimitIsTheProjectLimitPlusOneMebibyteClamped)
{
    EXPECT_EQ(qovvst::linkPayloadLimit(512u << 20), 513u << 20);
    // Adding 1 MiB exceeds 32 bits, so the result stays at the largest 32-bit value.
    EXPECT_EQ(qovvst::linkPayloadLimit(0xFFFFFFFFull), 0xFFFFFFFFu);
    // Here the addition would wrap even in 64 bits and leave 0xFFFFF, a limit below 1 MiB, so
    // clamping after a plain sum would not do.
    EXPECT_EQ(qovvst::linkPayloadLimit(~0ull), 0xFFFFFFFFu);
}

TEST(QOVvstFrameTest, LimitRaisedByTheHandlerAppliesToTheNextFrameOfTheSameRead)
{
    QOVvstMsg accept = qovvst::makeMessage("bridge_accept");
    accept.mutable_bridge_accept()->set_proof(std::string(32, 'a'));
    QOVvstMsg project = qovvst::makeMessage("send_project_data");
    project.mutable_send_project_data()->set_data(std::string(5000, 'p'));
    // Both frames go into one feed, so the second header is already in the reader when the handler
    // raises the limit.
    const std::string stream = qovvst::writeFrame(accept) + qovvst::writeFrame(project);

    FrameReader reader;
    std::vector<std::string> topics;
    const qovvst::FeedResult result
        = reader.feed(stream.data(), stream.size(), [&](const QOVvstMsg &message) {
              // Runs inside feed(), between the two frames. The reader must therefore look up its
              // limit again for each header instead of keeping the value from the start of the
              // read.
              topics.push_back(message.topic());
              if (message.has_bridge_accept())
                  reader.setMaxPayloadLength(qovvst::linkPayloadLimit(512u << 20));
          });
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(topics, (std::vector<std::string> {"bridge_accept", "send_project_data"}));
}

TEST(QOVvstFrameTest, FrameCutByThePeersCloseIsNeverDispatched)
{
    const std::string frame = goldenFrames()[2].frame;
    FrameReader reader;
    Recorder recorder;
    reader.feed(frame.data(), frame.size() - 1, recorder.handler());
    EXPECT_TRUE(recorder.messages.empty());
    // The reset reports how many bytes it discarded, here 36 - 1 = 35, which tells a cut frame
    // from a clean end, where it would be 0.
    EXPECT_EQ(reader.reset(), frame.size() - 1);
    EXPECT_EQ(reader.bufferedBytes(), 0u);

    // The next connection starts clean: its first frame is not glued to the old bytes.
    reader.feed(frame.data(), frame.size(), recorder.handler());
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST(QOVvstFrameTest, MessagesCarryTheSubMessageTheirTopicNames)
{
    for (const char *topic :
        {"return_audio", "process_block", "init_device_state", "show_window", "ask_project_data",
            "send_project_data", "studio_call_play", "studio_call_pause", "studio_prepared",
            "studio_call_seek", "bridge_challenge", "bridge_answer", "bridge_accept"}) {
        SCOPED_TRACE(topic);
        const QOVvstMsg message = qovvst::makeMessage(topic);
        EXPECT_TRUE(qovvst::isKnownTopic(topic));
        // The topic doubles as the name of the field in the message type, so a new topic needs a
        // field of exactly that name.
        const auto *field = QOVvstMsg::descriptor()->FindFieldByName(topic);
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(message.GetReflection()->HasField(message, field));
    }
    // Matching is exact and respects case. The name "topic" is a field of the message but no
    // sub-message, so finding a field by name is not enough to make a topic known.
    for (const char *topic : {"", "topic", "Studio_prepared", "nothing", "bridge_hello"}) {
        SCOPED_TRACE(topic);
        EXPECT_FALSE(qovvst::isKnownTopic(topic));
        const QOVvstMsg message = qovvst::makeMessage(topic);
        EXPECT_EQ(message.topic(), topic);
        // An unknown topic is carried alone: one byte of tag, one of length and the text. An empty
        // string is the default and is not written, so that message has no bytes.
        EXPECT_EQ(message.ByteSizeLong(),
            std::string(topic).empty() ? 0u : 2 + std::string(topic).size());
    }
}

TEST(QOVvstFrameTest, ProofMessagesTakeFields18To20AndTheOldHelloIsOnlyAnUnknownField)
{
    QOVvstMsg challenge = qovvst::makeMessage("bridge_challenge");
    challenge.mutable_bridge_challenge()->set_nonce("ab");
    EXPECT_EQ(challenge.SerializeAsString(),
        bytes({0x0A, 0x10}) + "bridge_challenge" + bytes({0x92, 0x01, 0x04, 0x0A, 0x02}) + "ab");
    QOVvstMsg answer = qovvst::makeMessage("bridge_answer");
    answer.mutable_bridge_answer()->set_nonce("n");
    answer.mutable_bridge_answer()->set_proof("p");
    EXPECT_EQ(answer.SerializeAsString(),
        bytes({0x0A, 0x0D}) + "bridge_answer" + bytes({0x9A, 0x01, 0x06, 0x0A, 0x01}) + "n"
            + bytes({0x12, 0x01}) + "p");
    QOVvstMsg accept = qovvst::makeMessage("bridge_accept");
    accept.mutable_bridge_accept()->set_proof("p");
    EXPECT_EQ(accept.SerializeAsString(),
        bytes({0x0A, 0x0D}) + "bridge_accept" + bytes({0xA2, 0x01, 0x03, 0x0A, 0x01}) + "p");

    // An older program's hello (field 17 with the token) reads as its topic alone.
    EXPECT_EQ(QOVvstMsg::descriptor()->FindFieldByNumber(17), nullptr);
    QOVvstMsg old;
    // Parsing succeeds, because protobuf accepts fields that it has no definition for.
    ASSERT_TRUE(old.ParseFromString(
        bytes({0x0A, 0x0C}) + "bridge_hello" + bytes({0x8A, 0x01, 0x04, 0x0A, 0x02}) + "ab"));
    EXPECT_EQ(old.topic(), "bridge_hello");
    EXPECT_FALSE(old.has_bridge_answer());
}

TEST(QOVvstFrameTest, ChunkFrameOfOneBlockIsALittleOverEightKibibytes)
{
    QOVvstMsg chunk = qovvst::makeMessage("return_audio");
    qovvst::return_audio *audio = chunk.mutable_return_audio();
    audio->set_sample_position(4096);
    audio->set_sample_count(1024);
    audio->set_id(3);
    qovvst::audio_buffer *buffer = audio->add_buffers();
    // The two channels get opposite signs, so swapped channels would show up when the samples are
    // read back.
    for (int i = 0; i < 1024; ++i) {
        buffer->add_left(float(i));
        buffer->add_right(-float(i));
    }
    const std::string frame = qovvst::writeFrame(chunk);
    // 1024 samples * 2 channels * 4 bytes = 8192, plus less than 64 bytes for everything else.
    // This holds only if the floats are packed; a tag for each would take 5 bytes a sample, 10240
    // in total.
    EXPECT_GT(frame.size(), 8192u);
    EXPECT_LT(frame.size(), 8192u + 64u);

    // A project limit of 0 still leaves 1 MiB for a payload, more than enough for this frame.
    FrameReader reader(qovvst::linkPayloadLimit(0));
    Recorder recorder;
    reader.feed(frame.data(), frame.size(), recorder.handler());
    ASSERT_EQ(recorder.messages.size(), 1u);
    const qovvst::audio_buffer &read = recorder.messages[0].return_audio().buffers(0);
    ASSERT_EQ(read.left_size(), 1024);
    // Whole numbers of this size are exact in a float, so comparing for equality is sound.
    EXPECT_EQ(read.left(1023), 1023.0f);
    EXPECT_EQ(read.right(5), -5.0f);
}

} // namespace
