// Not a test: writes the seeds of the project file fuzz entry (fuzz/corpus/project_file)
// from the content fixtures, each as a packed project file and as plain content, and the
// newest once more behind a changed tag. Run by hand after a fixture changes:
//   QOV_FUZZ_SEED_DIR=fuzz/corpus/project_file bin/document_tests
//       --gtest_filter=FileIOFuzzSeeds.DISABLED_Write --gtest_also_run_disabled_tests
// (one command line)
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "Base/Utils/Crypto/FileCrypto.h"
#include "TestPaths.h"
#include "support/TestFiles.h"

TEST(FileIOFuzzSeeds, DISABLED_Write)
{
    const QString target = qEnvironmentVariable("QOV_FUZZ_SEED_DIR");
    ASSERT_FALSE(target.isEmpty());
    const QDir fixtures(
        QStringLiteral(QOV_TEST_FIXTURES_DIR "/Component/Project/ProjectFileIO/fixtures"));
    for (int version = 0; version <= 5; ++version) {
        const QString name = QStringLiteral("content_v%1").arg(version);
        const QByteArray content
            = qovtest::readFile(fixtures.filePath(name + QStringLiteral(".json")));
        ASSERT_FALSE(content.isEmpty()) << name.toStdString();
        ASSERT_TRUE(qovtest::writeFile(
            QDir(target).filePath(name + QStringLiteral(".qovp")), FileCrypto::pack(content)));
        ASSERT_TRUE(
            qovtest::writeFile(QDir(target).filePath(name + QStringLiteral(".json")), content));
    }
    // The newest content behind a tag that no longer matches, which reads all the same.
    QByteArray changed
        = FileCrypto::pack(qovtest::readFile(fixtures.filePath(QStringLiteral("content_v5.json"))));
    const qsizetype tag = changed.indexOf("\"salt\":\"");
    ASSERT_GE(tag, 0);
    char &last = changed[tag + 8 + 31];
    last = last == '0' ? '1' : '0';
    ASSERT_TRUE(qovtest::writeFile(
        QDir(target).filePath(QStringLiteral("content_v5_changed_tag.qovp")), changed));
}
