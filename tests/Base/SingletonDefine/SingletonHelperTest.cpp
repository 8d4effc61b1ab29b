/*
 * Checks a registry that stores heap objects under integer ids, hands them back by type and
 * destroys them in creation order. The first tests work on local SingletonHelper objects, while
 * the last drives the process-wide accessors in a child process. Destructors write to g_destroyed,
 * so its order is the teardown order, and g_constructed shows whether an accessor built something.
 * The fixture empties g_destroyed before a test body runs.
 */
#include <gtest/gtest.h>

#include <QObject>

#include <stdexcept>
#include <string>
#include <vector>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "support/LogCapture.h"

namespace {

std::vector<std::string> g_destroyed;

struct Tracked
{
    explicit Tracked(std::string name)
        : name(std::move(name))
    { }
    ~Tracked() { g_destroyed.push_back(name); }
    std::string name;
};

struct Other
{
};

class SingletonHelperTest : public ::testing::Test
{
protected:
    void SetUp() override { g_destroyed.clear(); }
};

TEST_F(SingletonHelperTest, IdsCountFromZeroInCreationOrder)
{
    SingletonHelper helper;
    LogCapture log;
    EXPECT_EQ(helper.insert(new Tracked("a")), 0);
    EXPECT_EQ(helper.insert(new Tracked("b")), 1);
    EXPECT_EQ(helper.get<Tracked>(1)->name, "b");
    EXPECT_EQ(helper.get<Tracked>(-1), nullptr);
    EXPECT_EQ(helper.get<Tracked>(2), nullptr);
    EXPECT_TRUE(log.entries().isEmpty()); // out-of-range look-ups are silent
}

TEST_F(SingletonHelperTest, ReadingAsAnotherTypeThrowsBadCast)
{
    SingletonHelper helper;
    helper.insert(new Tracked("a"));
    // The entry holds a Tracked pointer and an any cast needs the exact type, so asking for Other
    // throws instead of reinterpreting the object.
    EXPECT_THROW(helper.get<Other>(0), std::bad_any_cast);
    // the list mutex was released by the throw
    EXPECT_NE(helper.get<Tracked>(0), nullptr);
}

// A destructor that asks for something created after it gets null: the flag is set first.
struct AsksForLater
{
    SingletonHelper *helper;
    qint64 laterId;
    Tracked **seen;
    ~AsksForLater() { *seen = helper->get<Tracked>(laterId); }
};

TEST_F(SingletonHelperTest, TeardownDestroysFirstCreatedFirstAndRefusesUse)
{
    auto *helper = new SingletonHelper;
    // A non-null marker that is never dereferenced. Had seen started as null, the later null check
    // would pass even if the destructor had not run.
    Tracked *seen = reinterpret_cast<Tracked *>(0x1);
    // The 0 is a placeholder, because the id to ask for is known once the next object has been
    // inserted.
    auto *asker = new AsksForLater {helper, 0, &seen};
    helper->insert(asker);
    asker->laterId = helper->insert(new Tracked("later"));
    helper->insert(new Tracked("last"));
    {
        LogCapture log;
        helper->destroyAll();
        EXPECT_EQ(seen, nullptr);
        // AsksForLater writes no name of its own, so the three destroyed objects leave two
        // entries.
        EXPECT_EQ(g_destroyed, (std::vector<std::string> {"later", "last"}));
        ASSERT_EQ(log.count(QtWarningMsg), 1);
        EXPECT_TRUE(log.messages(QtWarningMsg)
                        .first()
                        .contains("get() called when singleton destructing process is running. You "
                                  "shouldn't really do "
                                  "this since it's definitely a bad design."));
    }
    LogCapture log;
    // A refused insert leaves ownership with the caller, hence the delete below. The final
    // comparison, where "refused" appears once and last, confirms that the registry did not keep
    // it.
    auto *refused = new Tracked("refused");
    EXPECT_EQ(helper->insert(refused), -1);
    ASSERT_EQ(log.count(QtCriticalMsg), 1);
    EXPECT_TRUE(log.messages(QtCriticalMsg)
                    .first()
                    .contains("insert() called when singleton destructing process is running. You "
                              "can't do this since "
                              "if you want, you're losing your mind. insert() will returning -1, "
                              "and an assert would "
                              "follow."));
    delete refused;
    helper->destroyAll(); // a second teardown does nothing
    delete helper;
    EXPECT_EQ(g_destroyed, (std::vector<std::string> {"later", "last", "refused"}));
}

// The process-wide registry, through the accessors.
int g_constructed = 0;

class FirstSingleton : public QObject
{
public:
    explicit FirstSingleton(QObject *parent)
        : QObject(parent)
    {
        ++g_constructed;
    }
    // Defined after the other two singletons, because its body needs their complete types.
    ~FirstSingleton() override;
    static FirstSingleton *instance() { return singletonInstance<FirstSingleton>(); }
};

class SecondSingleton
{
public:
    SecondSingleton() { ++g_constructed; }
    ~SecondSingleton() { g_destroyed.push_back("second"); }
    static SecondSingleton *instance() { return singletonInstance<SecondSingleton>(); }
};

class NeverUsedSingleton
{
public:
    NeverUsedSingleton() { ++g_constructed; }
    static NeverUsedSingleton *instance() { return singletonInstance<NeverUsedSingleton>(); }
};

FirstSingleton::~FirstSingleton()
{
    // During teardown both look-ups must give null, although SecondSingleton exists and is still
    // waiting its turn. The expected entries are therefore "first" and "none made".
    g_destroyed.push_back(SecondSingleton::instance() ? "first saw second" : "first");
    g_destroyed.push_back(NeverUsedSingleton::instance() ? "first made one" : "none made");
}

// Teardown is once per process, so the scenario runs in a child.
[[noreturn]] void runAccessorScenario()
{
    FirstSingleton *first = FirstSingleton::instance();
    bool ok = first && first == FirstSingleton::instance() && first->parent() == nullptr;
    // SecondSingleton is first created here, after FirstSingleton, and that order decides which of
    // them is destroyed first.
    ok = ok && SecondSingleton::instance() == SecondSingleton::instance();
    ok = ok && g_constructed == 2;
    singletonHelper()->destroyAll();
    ok = ok && g_destroyed == std::vector<std::string> {"first", "none made", "second"};
    ok = ok && g_constructed == 2; // nothing is built during teardown
    LogCapture log;
    ok = ok && singletonHelper() == nullptr && FirstSingleton::instance() == nullptr
        && NeverUsedSingleton::instance() == nullptr;
    ok = ok && g_constructed == 2 && log.entries().isEmpty();
    // The child reports through its exit code, so the checks are folded into ok. _Exit skips
    // static destructors and exit handlers, which keeps them from running after the teardown or
    // changing the code.
    std::_Exit(ok ? 0 : 1);
}

using SingletonAccessorDeathTest = SingletonHelperTest;

TEST_F(SingletonAccessorDeathTest, AccessorsCreateOnceAndTeardownRunsInCreationOrder)
{
    // This style starts the test binary again for the child instead of just forking, so the
    // counters and the registry begin fresh whatever ran earlier in the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runAccessorScenario(), ::testing::ExitedWithCode(0), "");
}

} // namespace
