/*
 * Drives the one shared manager through create, repeated create, release and repeated release of
 * its audio context. All steps act on that single instance, so the test first requires that no
 * context exists and ends by releasing the last one.
 */
#include "ProjectManager.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectManager, CreatesOneContextAndReleasesIt)
{
    qov::ProjectManager *manager = qov::ProjectManager::shared();
    ASSERT_EQ(manager, qov::ProjectManager::shared());
    ASSERT_EQ(manager->getCurrentAudioContext(), nullptr);

    manager->createAudioContext();
    qov::AudioContext *first = manager->getCurrentAudioContext();
    ASSERT_NE(first, nullptr);
    manager->createAudioContext(); // keeps the existing one
    EXPECT_EQ(manager->getCurrentAudioContext(), first);

    manager->releaseAudioContext();
    EXPECT_EQ(manager->getCurrentAudioContext(), nullptr);
    manager->releaseAudioContext(); // nothing to release

    manager->createAudioContext();
    EXPECT_NE(manager->getCurrentAudioContext(), nullptr);
    manager->releaseAudioContext();
}

} // namespace
