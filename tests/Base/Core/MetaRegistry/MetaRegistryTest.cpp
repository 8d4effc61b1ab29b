#include <QMetaType>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/User/UserDataModel.h"

namespace {

TEST(MetaRegistryTest, DataModelIsCreatableFromItsClassNameAlone)
{
    MetaRegistry::registerMetaTypes();

    const QMetaType type = QMetaType::fromName("UserDataModel");
    ASSERT_TRUE(type.isValid());
    void *instance = type.create();
    ASSERT_NE(instance, nullptr);
    auto *model = static_cast<UserDataModel *>(instance);
    EXPECT_EQ(model->parent(), nullptr);
    EXPECT_EQ(model->uid(), 0);
    type.destroy(instance);
}

TEST(MetaRegistryTest, RegisteringAgainKeepsTheId)
{
    MetaRegistry::registerMetaTypes();
    const int id = QMetaType::fromName("UserDataModel").id();
    MetaRegistry::registerMetaTypes();
    EXPECT_EQ(QMetaType::fromName("UserDataModel").id(), id);
}

} // namespace
