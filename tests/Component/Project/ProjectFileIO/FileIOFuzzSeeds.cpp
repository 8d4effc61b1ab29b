// Not a test: writes the seeds of the project file fuzz entry (fuzz/corpus/project_file)
// from the content fixtures, each as a packed project file and as plain content. Run by
// hand after a fixture changes:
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
}
