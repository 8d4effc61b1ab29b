#include <gtest/gtest.h>

#include <functional>

#include "Base/Core/Path/PathHelper.h"

namespace {

struct UnaryCase
{
    const char *operation;
    std::function<QString(const QString &)> fn;
    QString input;
    QString expected;
};

class PathHelperUnaryTest : public ::testing::TestWithParam<UnaryCase>
{
};

TEST_P(PathHelperUnaryTest, GivesExpectedText)
{
    const UnaryCase &c = GetParam();
    EXPECT_EQ(c.fn(c.input), c.expected) << c.operation << "(" << c.input.toStdString() << ")";
}

const auto lastComponent = &PathHelper::lastComponent;
const auto deleteLast = &PathHelper::deleteLastComponent;
const auto extension = &PathHelper::pathExtension;
const auto deleteExt = &PathHelper::deleteExtension;
const auto baseName = &PathHelper::baseName;
const auto logBaseName = &PathHelper::logBaseName;
const auto stdPath = &PathHelper::standardlizePath;
const auto stdComponent = &PathHelper::standardlizeComponent;
const auto stdExt = &PathHelper::standardlizeExtention;
const auto sanitize = [](const QString &name) { return PathHelper::sanitizeFileName(name, "_"); };

INSTANTIATE_TEST_SUITE_P(Table, PathHelperUnaryTest,
    ::testing::Values(UnaryCase {"standardlizePath", stdPath, "a/b///", "a/b"},
        UnaryCase {"standardlizePath", stdPath, "///", ""},
        UnaryCase {"standardlizeComponent", stdComponent, "//c/", "c"},
        UnaryCase {"standardlizeExtention", stdExt, "..mp3.", "mp3"},
        UnaryCase {"lastComponent", lastComponent, "a/b/", "b"},
        UnaryCase {"lastComponent", lastComponent, "plain", "plain"},
        UnaryCase {"lastComponent", lastComponent, "/", ""},
        UnaryCase {"lastComponent", lastComponent, "", ""},
        UnaryCase {"deleteLastComponent", deleteLast, "a//b", "a"},
        UnaryCase {"deleteLastComponent", deleteLast, "plain", ""},
        UnaryCase {"deleteLastComponent", deleteLast, "/a", ""},
        UnaryCase {"deleteLastComponent", deleteLast, "a/b/c/", "a/b"},
        UnaryCase {"pathExtension", extension, "x/b.tar.gz", "gz"},
        UnaryCase {"pathExtension", extension, "x/b.", ""},
        UnaryCase {"pathExtension", extension, "x/.profile", "profile"},
        UnaryCase {"pathExtension", extension, "x.d/b", ""},
        UnaryCase {"deleteExtension", deleteExt, "a/b.tar.gz", "a/b.tar"},
        UnaryCase {"deleteExtension", deleteExt, "a/.profile", "a/"},
        UnaryCase {"deleteExtension", deleteExt, "a.d/b", "a.d/b"},
        UnaryCase {"baseName", baseName, "dir/archive.tar.gz", "archive.tar"},
        UnaryCase {"baseName", baseName, "dir/.profile", ""},
        UnaryCase {"logBaseName", logBaseName, "source\\Component\\Project\\ProjectFileIO.cpp",
            "ProjectFileIO"},
        UnaryCase {"logBaseName", logBaseName, "source/Component/Project/ProjectFileIO.cpp",
            "ProjectFileIO"},
        UnaryCase {"sanitizeFileName", sanitize, "a/b:c", "a_b_c"},
        UnaryCase {"sanitizeFileName", sanitize, "Track 1 \t\u3000", "Track 1"},
        UnaryCase {"sanitizeFileName", sanitize, "...", "_"},
        UnaryCase {"sanitizeFileName", sanitize, "COM1", "_"},
        UnaryCase {"sanitizeFileName", sanitize, "nul..", "_"},
        UnaryCase {"sanitizeFileName", sanitize, "con.txt", "con.txt"},
        UnaryCase {"sanitizeFileName", sanitize, "   ", ""},
        UnaryCase {"sanitizeFileName", sanitize, "q?<>\\*|\"", "q_______"}));

TEST(PathHelperTest, AppendComponentAndExtension)
{
    EXPECT_EQ(PathHelper::appendComponent("a/b//", "//c/"), "a/b/c");
    EXPECT_EQ(PathHelper::appendComponent("", "c"), "/c");
    EXPECT_EQ(PathHelper::appendComponent("a", ""), "a/");
    EXPECT_EQ(PathHelper::appendExtension("a/b", "..mp3."), "a/b.mp3");
}

} // namespace
