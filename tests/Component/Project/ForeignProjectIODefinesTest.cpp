// The foreign formats and the export options read back by name through the meta-object
// system, as queued signals and logs carry them.
#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QMetaType>
#include <QVariant>

#include <string>
#include <utility>
#include <vector>

#include "Component/Project/ForeignProjectIODefines.h"

namespace {

using namespace ForeignProjectIODefines;

// The enumerator named name of the type's meta-object; invalid when the type has none.
template <typename T>
QMetaEnum metaEnumOf(const char *name)
{
    // For an enum, Qt hands out the meta-object of the enclosing scope, here the namespace. The
    // enumerator therefore still has to be looked up by name.
    const QMetaObject *meta = QMetaType::fromType<T>().metaObject();
    if (!meta)
        return {};
    const int index = meta->indexOfEnumerator(name);
    return index < 0 ? QMetaEnum() : meta->enumerator(index);
}

// Keeps declaration order, so the comparisons below fail on a renamed, renumbered, added or
// reordered key alike.
std::vector<std::pair<std::string, int>> keysOf(const QMetaEnum &e)
{
    std::vector<std::pair<std::string, int>> keys;
    for (int i = 0; i < e.keyCount(); ++i)
        keys.emplace_back(e.key(i), e.value(i));
    return keys;
}

TEST(ForeignProjectIODefinesTest, FormatsHaveTheirNames)
{
    const QMetaEnum formats = metaEnumOf<ForeignProjectFormat>("ForeignProjectFormat");
    // An invalid QMetaEnum has no names to compare, so the test stops here instead of going on
    // with it.
    ASSERT_TRUE(formats.isValid());
    EXPECT_STREQ(formats.scope(), "ForeignProjectIODefines");
    EXPECT_TRUE(formats.isScoped());
    EXPECT_FALSE(formats.isFlag());
    const std::vector<std::pair<std::string, int>> expected {
        {"Invalid", 0}, {"MIDI", 1}, {"UfData", 2}, {"PieceFile", 3}, {"QOVS", 4}};
    EXPECT_EQ(keysOf(formats), expected);
    // The text comes from the registered key, not from the number 2.
    EXPECT_EQ(
        QVariant::fromValue(ForeignProjectFormat::UfData).toString(), QStringLiteral("UfData"));
}

TEST(ForeignProjectIODefinesTest, ExportOptionsAreAFlagType)
{
    const QMetaEnum options = metaEnumOf<ExportOptions>("ExportOptions");
    ASSERT_TRUE(options.isValid());
    EXPECT_TRUE(options.isFlag());
    // The flag type and its enum carry different names: the lookup uses the plural, while enumName
    // gives the singular.
    EXPECT_STREQ(options.enumName(), "ExportOption");
    // Apart from the zero entry each option is a single bit, so a sum names exactly one
    // combination.
    const std::vector<std::pair<std::string, int>> expected {{"ExportOption_None", 0},
        {"ExportWithLyrics", 1}, {"ExportWithSyllables", 2}, {"ExportWithTracksMerged", 4},
        {"ExportWithTracksSplitted", 8}};
    EXPECT_EQ(keysOf(options), expected);
    // 1 | 4 is 5, which is written as two keys joined by a bar; the zero key does not appear.
    EXPECT_EQ(options.valueToKeys(int(ExportWithLyrics | ExportWithTracksMerged)),
        QByteArray("ExportWithLyrics|ExportWithTracksMerged"));
    bool ok = false;
    // Goes the other way: 2 | 8 gives 10. Since ok starts as false, only a successful parse can
    // set it.
    EXPECT_EQ(options.keysToValue("ExportWithSyllables|ExportWithTracksSplitted", &ok), 10);
    EXPECT_TRUE(ok);
}

} // namespace
