/*
 * Checks the tables and conversions for the parameter categories: their ranges and dirty levels,
 * the mapping from a relative position to an envelope value, their names, and their registration
 * with Qt's meta-object system. The functions are called directly, with no fixture or shared
 * state. Values outside the enumeration are passed in on purpose, because the functions have to
 * answer for them as well.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaEnum>
#include <QString>
#include <QVariant>

#include <cmath>
#include <limits>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FaceP.h"

namespace {

using namespace FaceP;

// Marks a fact that a category doesn't have.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void expectSame(float expected, float actual, const char *what)
{
    // NaN is unequal even to itself, so a plain comparison would fail just where both sides agree
    // that there is no value.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << " " << actual;
    else
        EXPECT_FLOAT_EQ(expected, actual) << what;
}

struct Facts
{
    // A plain int, so that rows can hold 8 and -1, which are no enumerators.
    int category;
    bool watchable;
    // A bit mask of edit modes: PM_Direct is 2, so 3 includes it and the 1 of PA_Formant does not.
    int modes;
    float def;
    float min;
    float max;
    float warnLow;
    float warnHigh;
    // 7 is shared by everything that isn't a curve, so only the levels 1 to 5 lead back to a
    // category.
    int dirty;
};

// Values outside the enumeration read as PA_None, except for the edit modes (both).
const Facts kFacts[] = {
    {PA_None, false, 0, kNaN, kNaN, kNaN, kNaN, kNaN, 7},
    {PA_Breath, false, 3, kNaN, kNaN, kNaN, kNaN, kNaN, 7},
    {PA_Pronunciation, false, 3, kNaN, kNaN, kNaN, kNaN, kNaN, 7},
    {PA_Air, true, 3, 1.0f, 0.2f, 2.5f, 0.2f, 0.8f, 5},
    {PA_Falsetto, true, 3, 1.0f, 0.3f, 3.0f, 0.2f, 0.8f, 4},
    {PA_Tension, true, 3, 1.0f, 0.3f, 2.5f, 0.2f, 0.8f, 3},
    {PA_Energy, true, 3, 1.0f, 0.0f, 2.0f, 0.2f, 0.8f, 2},
    {PA_Formant, true, 1, 0.0f, -1.0f, 1.0f, kNaN, kNaN, 1},
    {8, false, 3, kNaN, kNaN, kNaN, kNaN, kNaN, 7},
    {-1, false, 3, kNaN, kNaN, kNaN, kNaN, kNaN, 7},
};

TEST(FacePCategories, FactsTable)
{
    for (const Facts &f : kFacts) {
        SCOPED_TRACE(f.category);
        const Category c = Category(f.category);
        EXPECT_EQ(getParameterWatchable(c), f.watchable);
        EXPECT_EQ(int(getSupportedEditModesFor(c)), f.modes);
        expectSame(f.def, defaultEnvelope(c), "default");
        expectSame(f.min, envelopeRange(c).first, "min");
        expectSame(f.max, envelopeRange(c).second, "max");
        expectSame(f.warnLow, warningRange(c).first, "warning low");
        expectSame(f.warnHigh, warningRange(c).second, "warning high");
        EXPECT_EQ(getDirtyType(c), f.dirty);
        // Only the curves have a mapping; callers test for an empty one.
        EXPECT_EQ(bool(paramR2envelopeFuncFactory(c)), f.category >= PA_Air && f.category <= PA_Formant);
    }
}

TEST(FacePCategories, DirtyLevelsMapBackToCurves)
{
    const struct
    {
        int level;
        Category category;
    } cases[] = {{0, PA_None}, {1, PA_Formant}, {2, PA_Energy}, {3, PA_Tension}, {4, PA_Falsetto},
        {5, PA_Air}, {6, PA_None}, {7, PA_None}, {-1, PA_None}};
    for (const auto &c : cases)
        EXPECT_EQ(getTypeFromDirty(c.level), c.category) << c.level;
    // Round trip for the curves only. The levels run against the enumeration: the first curve,
    // PA_Air, has 5 and the last, PA_Formant, has 1.
    for (int c = PA_Air; c <= PA_Formant; ++c)
        EXPECT_EQ(getTypeFromDirty(getDirtyType(Category(c))), Category(c));
}

TEST(FacePCategories, EnvelopeMapIsLinearPerHalf)
{
    // Position 0 gives the minimum, 0.5 the default and 1 the maximum, with a straight line in
    // each half. For PA_Air the lower slope is (1 - 0.2) / 0.5 = 1.6, so 0.25 gives 0.6. The upper
    // slope is (2.5 - 1) / 0.5 = 3, so 1.2 gives 1 + 0.7 * 3 = 3.1.
    const struct
    {
        Category category;
        float r;
        float value;
    } cases[] = {
        {PA_Air, 0.0f, 0.2f},
        {PA_Air, 0.25f, 0.6f},
        {PA_Air, 0.5f, 1.0f},
        {PA_Air, 0.75f, 1.75f},
        {PA_Air, 1.0f, 2.5f},
        {PA_Formant, 0.0f, -1.0f},
        {PA_Formant, 0.5f, 0.0f},
        {PA_Formant, 1.0f, 1.0f},
        {PA_Energy, 0.0f, 0.0f},
        {PA_Energy, 1.0f, 2.0f},
        {PA_Falsetto, 1.0f, 3.0f},
        {PA_Tension, 0.0f, 0.3f},
        // Unclamped: beyond the band the lines go on.
        {PA_Air, 1.2f, 3.1f},
        {PA_Air, -0.25f, -0.2f},
    };
    for (const auto &c : cases) {
        const auto map = paramR2envelopeFuncFactory(c.category);
        // Stops the test before an empty mapping would be called.
        ASSERT_TRUE(map);
        EXPECT_NEAR(map(c.r), c.value, 1e-6) << int(c.category) << " r " << c.r;
    }
    // A missing position stays missing instead of turning into a number that looks valid.
    EXPECT_TRUE(std::isnan(paramR2envelopeFuncFactory(PA_Air)(kNaN)));
}

TEST(FacePCategories, NamesRoundTrip)
{
    EXPECT_TRUE(getParameterName(PA_None).isNull());
    EXPECT_TRUE(getParameterName(Category(9)).isNull());
    EXPECT_EQ(getParameterName(PA_Air), QCoreApplication::translate("FaceP", "气声"));
    EXPECT_EQ(getParameterName(PA_Pronunciation), QStringLiteral("咬字"));
    // The way back also proves the names distinct: if two categories shared one, the lookup would
    // return the wrong category for one of them.
    for (int c = PA_Breath; c <= PA_Formant; ++c) {
        const QString name = getParameterName(Category(c));
        EXPECT_FALSE(name.isEmpty()) << c;
        EXPECT_EQ(getParameterFromName(name), Category(c)) << name.toStdString();
    }
    EXPECT_EQ(getParameterFromName(QString()), PA_None);
    // Only whole names match: this is just the first character of the name of PA_Air, and the
    // English word below isn't accepted either.
    EXPECT_EQ(getParameterFromName(QStringLiteral("气")), PA_None);
    EXPECT_EQ(getParameterFromName(QStringLiteral("Air")), PA_None);
}

TEST(FacePCategories, EnumerationsAreMetaTypes)
{
    const QMetaEnum category = QMetaEnum::fromType<Category>();
    // keyToValue() gives -1 for an unknown key, so renaming an enumerator fails here as well as
    // renumbering it.
    EXPECT_EQ(category.keyToValue("PA_Formant"), 7);
    EXPECT_EQ(QMetaEnum::fromType<FacePEditTool>().keyToValue("PT_Carbon"), 4);
    EXPECT_EQ(QMetaEnum::fromType<FacePEditMode>().keyToValue("PM_Direct"), 2);
    const QVariant v = QVariant::fromValue(PA_Energy);
    EXPECT_EQ(v.value<Category>(), PA_Energy);
}

} // namespace
