/*
 * Tests the lookups that reading and writing JSON rely on: the key for a property, whether a
 * property is blocked, and the conversion of an untyped list to the type a property needs. Each
 * lookup asks the object for an optional hook and has a neutral answer when there is none.
 */
#include <QObject>

#include <gtest/gtest.h>

#include "Base/Utils/Json/JsonMaker.h"
#include "Base/Utils/Json/JsonTestModels.h"

namespace {

TEST(JsonMakerTest, AliasTableGivesTheKeyElseThePropertyName)
{
    const JsonMaker maker;
    const JsonTestStudentDataModel student;
    const JsonTestScoreDataModel score;
    EXPECT_EQ(maker.getPropertyAliasName(&student, "sid"), "server_id");
    EXPECT_EQ(maker.getPropertyAliasName(&student, "name"), "name");
    EXPECT_EQ(maker.getPropertyAliasName(&score, "subject"), "subject");
}

TEST(JsonMakerTest, BlockListComparesNamesExactly)
{
    const JsonMaker maker;
    const JsonTestStudentDataModel student;
    EXPECT_TRUE(maker.isPropertyBlocked(&student, "gender"));
    // Case matters, so a misspelt entry in a block list would silently leave the property open.
    EXPECT_FALSE(maker.isPropertyBlocked(&student, "Gender"));
    EXPECT_FALSE(maker.isPropertyBlocked(&student, "name"));
}

TEST(JsonMakerTest, PlainQObjectHasNoAliasesNoBlockListAndNoConverter)
{
    const JsonMaker maker;
    QObject plain;
    QList<QObject *> list;
    // A class without hooks gives empty tables and an invalid QVariant, not a failure. Its
    // property names then serve as keys, and nothing is blocked.
    EXPECT_TRUE(maker.invokeMetaPropertyAliasRegistry(&plain).isEmpty());
    EXPECT_TRUE(maker.invokeMetaPropertyBlocklist(&plain).isEmpty());
    EXPECT_FALSE(maker.invokeMetaContainerPropertyConvert(&plain, "scoreList", &list).isValid());
    EXPECT_EQ(maker.getPropertyAliasName(&plain, "objectName"), "objectName");
    EXPECT_FALSE(maker.isPropertyBlocked(nullptr, "gender"));
}

TEST(JsonMakerTest, ConverterAnswersOnlyForTheNamesItKnows)
{
    const JsonMaker maker;
    JsonTestStudentDataModel student;
    QList<QObject *> list;
    const QVariant converted
        = maker.invokeMetaContainerPropertyConvert(&student, "scoreList", &list);
    ASSERT_EQ(converted.metaType(), QMetaType::fromType<JsonTestStudentDataModel::ScoreList *>());
    // The address is unchanged: the converter relabels the list and makes no copy, so there is
    // still a single list to free.
    EXPECT_EQ(static_cast<void *>(converted.value<JsonTestStudentDataModel::ScoreList *>()),
        static_cast<void *>(&list));
    // An invalid QVariant is how the converter declines; the caller then still has to deal with
    // the list.
    EXPECT_FALSE(maker.invokeMetaContainerPropertyConvert(&student, "clubList", &list).isValid());
}

} // namespace
