// Shared main of every test executable: a private home and temporary folder for the whole
// run (nothing touches the real home), the offscreen platform, then GoogleTest.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/TempHome.h"

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The process-wide home must exist before Qt reads any location.
    TempHome processHome;
    if (!processHome.isValid()) {
        fprintf(stderr, "cannot create a temporary home folder\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
