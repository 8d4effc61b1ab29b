/*
 * Checks that the default pitch tool and the quick-open link live in the settings file and not in
 * a CreateConfig object. The tests write through one side, CreateConfig or UserDefaults, and read
 * through the other, so a value cached in the object would show. The file is shared by all the
 * tests here, which is why the fixture clears its keys before and after each one.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Feature/Create/CreateConfig.h"
#include "Feature/Create/CreateManager.h"

namespace {

class CreateConfigTest : public ::testing::Test
{
protected:
    // Removes the keys instead of writing empty values, because a missing key is a case of its own
    // in the tests.
    void SetUp() override
    {
        UserDefaults::remove(
            path(), CreateConfig::kPianoToolGroup, CreateConfig::kDefaultPitchToolKey);
        CreateConfig::removeQuickOpenLinkToUserDefaults();
    }
    // Cleans up again so that a later test, in this suite or another, does not find the stored
    // tool or link.
    void TearDown() override { SetUp(); }

    static QString path() { return CreateConfig::settingsFilePath(); }
    // Reads past CreateConfig, straight from the file, so a setter that only changed the object
    // would be caught.
    static QString storedTool()
    {
        return UserDefaults::getString(
            path(), CreateConfig::kPianoToolGroup, CreateConfig::kDefaultPitchToolKey);
    }

    CreateConfig m_config;
};

TEST_F(CreateConfigTest, DefaultPitchToolReadsTheFileEveryTime)
{
    // A missing key and an empty value both give "PEN"; anything else comes back unchanged, even
    // the lower-case "anchor". The cases run on one m_config, so each pass also shows that the
    // previous value was not kept.
    const struct
    {
        const char *stored; // nullptr: no key
        const char *expected;
    } cases[] = {
        {nullptr, "PEN"},
        {"", "PEN"},
        {"ANCHOR", "ANCHOR"},
        {"PEN", "PEN"},
        // Whatever the toolbar wrote is handed back as it stands.
        {"anchor", "anchor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        if (c.stored) {
            UserDefaults::setString(path(), CreateConfig::kPianoToolGroup,
                CreateConfig::kDefaultPitchToolKey, QString::fromLatin1(c.stored));
        } else {
            UserDefaults::remove(
                path(), CreateConfig::kPianoToolGroup, CreateConfig::kDefaultPitchToolKey);
        }
        EXPECT_EQ(m_config.defaultPitchTool(), QString::fromLatin1(c.expected));
        // The same value has to come through the property system, by the name bound to the getter.
        EXPECT_EQ(
            m_config.property("defaultPitchTool").toString(), QString::fromLatin1(c.expected));
    }
}

TEST_F(CreateConfigTest, SettingStoresAndEmitsAlsoWhenUnchanged)
{
    QSignalSpy changed(&m_config, &CreateConfig::defaultPitchToolChanged);
    m_config.setDefaultPitchTool(QStringLiteral("ANCHOR"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(storedTool(), QStringLiteral("ANCHOR"));

    // The same value again still emits, so listeners cannot take the signal as proof of a change.
    m_config.setDefaultPitchTool(QStringLiteral("ANCHOR"));
    EXPECT_EQ(changed.count(), 2);

    // Through the property system as well.
    EXPECT_TRUE(m_config.setProperty("defaultPitchTool", QStringLiteral("PEN")));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(storedTool(), QStringLiteral("PEN"));
}

TEST_F(CreateConfigTest, EmptyToolChangesNothingAndEmitsNothing)
{
    // Stored before the spy exists, so the spy counts only what the empty value causes.
    m_config.setDefaultPitchTool(QStringLiteral("ANCHOR"));
    QSignalSpy changed(&m_config, &CreateConfig::defaultPitchToolChanged);
    m_config.setDefaultPitchTool(QString());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(storedTool(), QStringLiteral("ANCHOR"));
    EXPECT_EQ(m_config.defaultPitchTool(), QStringLiteral("ANCHOR"));
}

TEST_F(CreateConfigTest, QuickOpenLinkIsReadWrittenAndRemovedInTheFile)
{
    EXPECT_TRUE(CreateConfig::readQuickOpenLinkFromUserDefaults().isEmpty());
    // A space and a non-ASCII character check that the path survives being written and read.
    const QString song = QStringLiteral("/songs/歌 1.qovp");
    CreateConfig::writeQuickOpenLinkToUserDefaults(song);
    EXPECT_EQ(UserDefaults::getString(
                  path(), CreateConfig::kProjectGroup, CreateConfig::kQuickOpenLinkKey),
        song);
    EXPECT_EQ(CreateConfig::readQuickOpenLinkFromUserDefaults(), song);
    CreateConfig::removeQuickOpenLinkToUserDefaults();
    // The key itself has to be gone; an empty value left behind would read the same through
    // CreateConfig.
    EXPECT_FALSE(
        UserDefaults::exist(path(), CreateConfig::kProjectGroup, CreateConfig::kQuickOpenLinkKey));
    EXPECT_TRUE(CreateConfig::readQuickOpenLinkFromUserDefaults().isEmpty());
}

TEST_F(CreateConfigTest, TheManagersConfigIsItsChildAndSeesTheSameFile)
{
    CreateManager *manager = CreateManager::instance();
    ASSERT_NE(manager, nullptr);
    CreateConfig *config = manager->config();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->parent(), manager);
    EXPECT_EQ(manager->config(), config);
    // Written through the fixture's object and read through the manager's, so the two agree only
    // by way of the file.
    m_config.setDefaultPitchTool(QStringLiteral("ANCHOR"));
    EXPECT_EQ(config->defaultPitchTool(), QStringLiteral("ANCHOR"));
}

} // namespace
