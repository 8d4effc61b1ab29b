/*
 * Exercises the static read functions and the write functions of a real model class. JSON goes in
 * as an object or as text, comes out as a model the caller owns, and is written back for
 * comparison. The model types must be registered before the first read.
 */
#include <memory>

#include <QJsonObject>

#include <gtest/gtest.h>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Component/Plugin/User/UserDataModel.h"

namespace {

// The user model is the product's own presenter: its static pair gives a UserDataModel.
TEST(BaseJsonPresenterTest, ModelStaticPairGivesAnObjectOfTheModelClass)
{
    // Repeated in both tests, so that each also works when run alone.
    MetaRegistry::registerMetaTypes();

    const QJsonObject reply {{"uid", 42}, {"nickname", "Mia"}, {"unknown", true}};
    const std::unique_ptr<UserDataModel> user(UserDataModel::fromJsonObject(reply));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->uid(), 42);
    EXPECT_EQ(user->parent(), nullptr);
    // Written back: every property of the model, nothing it does not know.
    const QJsonObject written = user->toJsonObject();
    EXPECT_EQ(written.value("uid"), 42);
    EXPECT_FALSE(written.contains("unknown"));
    // Compares a second trip through text with the first written object, so a property lost on
    // either way shows up.
    const std::unique_ptr<UserDataModel> again(
        UserDataModel::fromJsonString(user->toJsonString(QJsonDocument::Compact)));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->toJsonObject(), written);

    const std::unique_ptr<UserDataModel> stored(UserDataModel::fromJsonString(R"({"uid":-5})"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->uid(), -5);
}

TEST(BaseJsonPresenterTest, ModelStaticPairGivesNullForNothingToRead)
{
    MetaRegistry::registerMetaTypes();
    // Null means there was nothing to read: an empty object, empty text, or text that is not JSON.
    // Callers must test the pointer before use.
    EXPECT_EQ(UserDataModel::fromJsonObject(QJsonObject()), nullptr);
    EXPECT_EQ(UserDataModel::fromJsonString(""), nullptr);
    EXPECT_EQ(UserDataModel::fromJsonString("uid=42"), nullptr);
}

} // namespace
