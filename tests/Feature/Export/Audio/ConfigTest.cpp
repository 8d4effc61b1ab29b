/*
 * Checks how ExportAudioConfig and its settings file work together: defaults, writes, signals,
 * repeated reads and values that fit no enumerator. A table describes every option in the same
 * form, so the shared rules run over all of them in one loop. Tests tell the file from the
 * object's memory by changing the file through UserDefaults while an object exists, or by reading
 * a value back through a second object.
 */
#include <QFile>
#include <QMetaType>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Feature/Export/Audio/ExportAudioConfig.h"
#include "support/TempHome.h"

namespace {

using Config = ExportAudioConfig;

QString iniPath()
{
    return Config::settingsFilePath();
}

// One option: its key, how to set it to a non-default value, its signal and what reading it
// gives as an int (the folder as its length, so one table serves every option).
struct Option
{
    const char *name;
    QString key;
    std::function<void(Config &)> setOther;
    // One pointer type fits all the options because their change signals take no arguments.
    void (Config::*signal)();
    std::function<int(Config &)> read;
    int defaultValue;
    // Must differ from defaultValue, or a set that did nothing would pass unnoticed.
    int otherValue;
};

// The numbers are enumerator values, except for the folder, where "/x/yz" counts as 5. The sample
// rate is the one option whose default is not 0.
std::vector<Option> options()
{
    return {
        {"folder", Config::kFolderKey, [](Config &c) { c.setExportFolderPath("/x/yz"); },
            &Config::exportFolderPathChanged,
            [](Config &c) { return int(c.exportFolderPath().size()); }, 0, 5},
        {"context", Config::kContextKey,
            [](Config &c) { c.setContext(Config::Context::AllTracks); }, &Config::contextChanged,
            [](Config &c) { return int(c.context()); }, 0, 2},
        {"channel", Config::kChannelKey, [](Config &c) { c.setChannel(Config::Channel::Stereo); },
            &Config::channelChanged, [](Config &c) { return int(c.channel()); }, 0, 1},
        {"range", Config::kRangeKey, [](Config &c) { c.setRange(Config::Range::LoopSection); },
            &Config::rangeChanged, [](Config &c) { return int(c.range()); }, 0, 1},
        {"format", Config::kFormatKey, [](Config &c) { c.setFormat(Config::Format::Mp3); },
            &Config::formatChanged, [](Config &c) { return int(c.format()); }, 0, 1},
        {"sampleRate", Config::kSampleRateKey,
            [](Config &c) { c.setSampleRate(Config::SampleRate::Rate48000); },
            &Config::sampleRateChanged, [](Config &c) { return int(c.sampleRate()); }, 1, 2},
        {"bitDepth", Config::kBitDepthKey,
            [](Config &c) { c.setBitDepth(Config::BitDepth::Bits32); }, &Config::bitDepthChanged,
            [](Config &c) { return int(c.bitDepth()); }, 0, 2},
    };
}

class ExportAudioConfigTest : public TempHomeTest
{
};

TEST_F(ExportAudioConfigTest, FreshInstallationReadsDefaultsAndWritesNothing)
{
    Config config;
    EXPECT_TRUE(config.exportFolderPath().isEmpty());
    EXPECT_EQ(config.context(), Config::Context::Master);
    EXPECT_EQ(config.channel(), Config::Channel::Mono);
    EXPECT_EQ(config.range(), Config::Range::WholeSong);
    EXPECT_EQ(config.format(), Config::Format::Wav);
    EXPECT_EQ(config.sampleRate(), Config::SampleRate::Rate44100);
    EXPECT_EQ(config.bitDepth(), Config::BitDepth::Bits16);
    // Checked after the reads, so it covers the constructor and every getter.
    EXPECT_FALSE(QFile::exists(iniPath()));
}

// The same value is set twice and two signals are expected, so listeners cannot take a signal as
// proof of a change.
TEST_F(ExportAudioConfigTest, EverySetWritesAndSignalsAlsoWithAnEqualValue)
{
    for (const Option &option : options()) {
        SCOPED_TRACE(option.name);
        Config config;
        QSignalSpy spy(&config, option.signal);
        option.setOther(config);
        option.setOther(config);
        EXPECT_EQ(spy.count(), 2);
        EXPECT_TRUE(UserDefaults::exist(iniPath(), Config::kGroup, option.key));
        // A second object sees the value: it is in the file, not only in the first object.
        Config other;
        EXPECT_EQ(option.read(other), option.otherValue);
    }
}

TEST_F(ExportAudioConfigTest, StoredValuesReplaceTheDefaultsAtConstruction)
{
    // Written before the object exists, as an earlier run would have left them; 1, 0 and 1 stand
    // for selected tracks, 32000 Hz and 24 bits.
    UserDefaults::setString(iniPath(), Config::kGroup, Config::kFolderKey, "/music/out");
    UserDefaults::setInt(iniPath(), Config::kGroup, Config::kContextKey, 1);
    UserDefaults::setInt(iniPath(), Config::kGroup, Config::kSampleRateKey, 0);
    UserDefaults::setInt(iniPath(), Config::kGroup, Config::kBitDepthKey, 1);
    Config config;
    // Take the file away: what the constructor read stays as the fall-back.
    ASSERT_TRUE(QFile::remove(iniPath()));
    EXPECT_EQ(config.exportFolderPath(), "/music/out");
    EXPECT_EQ(config.context(), Config::Context::SelectedTracks);
    EXPECT_EQ(config.sampleRate(), Config::SampleRate::Rate32000);
    EXPECT_EQ(config.bitDepth(), Config::BitDepth::Bits24);
}

// The file wins over the value just set: MP3 was stored, 0 is then written past the object, and
// the next read gives WAV. Memory answers just when the key is missing.
TEST_F(ExportAudioConfigTest, EveryReadGoesToTheFileAgain)
{
    Config config;
    config.setFormat(Config::Format::Mp3);
    UserDefaults::setInt(iniPath(), Config::kGroup, Config::kFormatKey, 0);
    EXPECT_EQ(config.format(), Config::Format::Wav);
    // A key deleted while running: the value last read or set.
    config.setChannel(Config::Channel::Stereo);
    UserDefaults::remove(iniPath(), Config::kGroup, Config::kChannelKey);
    EXPECT_EQ(config.channel(), Config::Channel::Stereo);
}

TEST_F(ExportAudioConfigTest, StoredValueWithoutEnumeratorReadsAsDefaultAndStaysInTheFile)
{
    // The highest enumerator in the table is 2, so 3 is the first number past every option's
    // range. The text "1.5" catches truncation: the context must read as 0, not 1.
    const QVariant odd[] = {7, -1, 3, QStringLiteral("abc"), QStringLiteral("1.5")};
    for (const Option &option : options()) {
        // The folder is free text, so no stored string is invalid for it.
        if (option.key == Config::kFolderKey)
            continue;
        for (const QVariant &value : odd) {
            SCOPED_TRACE(std::string(option.name) + " = " + value.toString().toStdString());
            UserDefaults::setVariant(iniPath(), Config::kGroup, option.key, value);
            Config config;
            EXPECT_EQ(option.read(config), option.defaultValue);
            // Reading the default must not repair the file, so the odd value is still there
            // afterwards.
            EXPECT_EQ(UserDefaults::getVariant(iniPath(), Config::kGroup, option.key), value);
        }
    }
}

TEST_F(ExportAudioConfigTest, EnumsServeAsPropertyTypesUnderTheirQualifiedNames)
{
    Config config;
    for (const char *name : {"ExportAudioConfig::Context", "ExportAudioConfig::Channel",
             "ExportAudioConfig::Range", "ExportAudioConfig::Format",
             "ExportAudioConfig::SampleRate", "ExportAudioConfig::BitDepth"}) {
        // The lookup goes by text, so it succeeds just when the type is registered under the name
        // that includes its class.
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
    }
    ASSERT_TRUE(
        config.setProperty("sampleRate", QVariant::fromValue(Config::SampleRate::Rate48000)));
    EXPECT_EQ(
        config.property("sampleRate").value<Config::SampleRate>(), Config::SampleRate::Rate48000);
    // Setting through the property system reaches the file like the direct setter: Rate48000 is
    // stored as 2.
    EXPECT_EQ(UserDefaults::getInt(iniPath(), Config::kGroup, Config::kSampleRateKey), 2);
}

} // namespace
