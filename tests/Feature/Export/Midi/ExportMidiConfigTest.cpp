// The note export's lasting choices: defaults, every set written and signalled, odd stored
// values.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Feature/Export/Midi/ExportMidiConfig.h"
#include "support/TempHome.h"

namespace {

using Method = ExportMidiConfig::Method;
using Format = ExportMidiConfig::Format;

// Reaches the settings file directly with the same path, group and keys as the settings object, so
// a test can change the file behind the object or check what a setter has written.
class ExportMidiConfigTest : public TempHomeTest
{
protected:
    static QString file() { return ExportMidiConfig::settingsFilePath(); }
    static QVariant stored(const QString &key)
    {
        return UserDefaults::getVariant(file(), ExportMidiConfig::kGroup, key);
    }
    static void store(const QString &key, const QVariant &value)
    {
        UserDefaults::setVariant(file(), ExportMidiConfig::kGroup, key, value);
    }
};

// Reading must not create the file: it is still absent after all four getters have run.
TEST_F(ExportMidiConfigTest, FreshInstallReadsDefaultsAndWritesNothing)
{
    ExportMidiConfig config;
    EXPECT_TRUE(config.graphemeIncluded());
    EXPECT_FALSE(config.phoneIncluded());
    EXPECT_EQ(config.method(), Method::MergeTracks);
    EXPECT_EQ(config.format(), Format::Midi);
    EXPECT_FALSE(QFileInfo::exists(file()));
    EXPECT_TRUE(file().endsWith("/QOV_Studio/UserDefaults/export_midi_ini"))
        << file().toStdString();
}

// Setters do not compare with the current value. Code connected to these signals is therefore
// called on every set, not only on real changes.
TEST_F(ExportMidiConfigTest, EverySetWritesTheKeyAndSignalsEvenWhenEqual)
{
    ExportMidiConfig config;
    QSignalSpy grapheme(&config, &ExportMidiConfig::graphemeIncludedChanged);
    QSignalSpy phone(&config, &ExportMidiConfig::phoneIncludedChanged);
    QSignalSpy method(&config, &ExportMidiConfig::methodChanged);
    QSignalSpy format(&config, &ExportMidiConfig::formatChanged);

    // Each to the value it already has.
    config.setGraphemeIncluded(true);
    config.setPhoneIncluded(false);
    config.setMethod(Method::MergeTracks);
    config.setFormat(Format::Midi);
    EXPECT_EQ(grapheme.count(), 1);
    EXPECT_EQ(phone.count(), 1);
    EXPECT_EQ(method.count(), 1);
    EXPECT_EQ(format.count(), 1);
    EXPECT_EQ(stored(ExportMidiConfig::kGraphemeKey).toBool(), true);
    EXPECT_EQ(stored(ExportMidiConfig::kPhoneKey).toBool(), false);
    // Both enums are stored as plain ints, and both defaults have the value 0.
    EXPECT_EQ(stored(ExportMidiConfig::kMethodKey).toInt(), 0);
    EXPECT_EQ(stored(ExportMidiConfig::kFormatKey).toInt(), 0);

    config.setPhoneIncluded(true);
    config.setMethod(Method::SplitTracks);
    config.setFormat(Format::UfData);
    // A second object reads what the first wrote.
    ExportMidiConfig other;
    EXPECT_TRUE(other.phoneIncluded());
    EXPECT_EQ(other.method(), Method::SplitTracks);
    EXPECT_EQ(other.format(), Format::UfData);
}

// A getter goes back to the file on each call, so a value written by someone else wins over the
// one set here. When the key is gone, the last known value stays in force rather than the default.
TEST_F(ExportMidiConfigTest, GettersReadTheFileAgainAndKeepTheLastValueForAMissingKey)
{
    ExportMidiConfig config;
    config.setMethod(Method::SplitTracks);
    // Replaces the stored split choice with 0, the number for merged tracks.
    store(ExportMidiConfig::kMethodKey, 0);
    EXPECT_EQ(config.method(), Method::MergeTracks);

    config.setFormat(Format::UfData);
    UserDefaults::remove(file(), ExportMidiConfig::kGroup, ExportMidiConfig::kFormatKey);
    // The default would be MIDI, so UfData shows that the earlier value was kept.
    EXPECT_EQ(config.format(), Format::UfData);
}

TEST_F(ExportMidiConfigTest, StoredIntsWithoutEnumeratorReadAsTheDefaultAndStayInTheFile)
{
    struct Case
    {
        QVariant method;
        QVariant format;
    };
    // Covers numbers above the enumerators, numbers below them and text that is no number.
    const Case cases[] = {{7, 2}, {-1, -5}, {QStringLiteral("split"), QStringLiteral("x")}};
    for (const Case &c : cases) {
        ExportMidiConfig config;
        // Both settings first move away from their defaults. Otherwise a default read below could
        // not be told from a value kept from before, as happens with a missing key.
        config.setMethod(Method::SplitTracks);
        config.setFormat(Format::UfData);
        store(ExportMidiConfig::kMethodKey, c.method);
        store(ExportMidiConfig::kFormatKey, c.format);
        EXPECT_EQ(config.method(), Method::MergeTracks) << c.method.toString().toStdString();
        EXPECT_EQ(config.format(), Format::Midi) << c.format.toString().toStdString();
        // Falling back does not repair the file: the odd value is still stored after the getters
        // have run. Both sides are compared as text, so the type the value is read back with does
        // not matter.
        EXPECT_EQ(stored(ExportMidiConfig::kMethodKey).toString(), c.method.toString());
        EXPECT_EQ(stored(ExportMidiConfig::kFormatKey).toString(), c.format.toString());
    }
}

TEST_F(ExportMidiConfigTest, EnumsAreKnownToTheMetaTypeSystemAsProperties)
{
    ExportMidiConfig config;
    config.setMethod(Method::SplitTracks);
    // Looking a type up by name works only if it is registered under exactly that name.
    EXPECT_EQ(QMetaType::fromName("ExportMidiConfig::Method"), QMetaType::fromType<Method>());
    EXPECT_EQ(QMetaType::fromName("ExportMidiConfig::Format"), QMetaType::fromType<Format>());
    EXPECT_EQ(config.property("method").value<Method>(), Method::SplitTracks);
    // Returns true only for a declared property that accepted the value, so a misspelt name would
    // fail here.
    EXPECT_TRUE(config.setProperty("format", QVariant::fromValue(Format::UfData)));
    EXPECT_EQ(config.format(), Format::UfData);
}

} // namespace
