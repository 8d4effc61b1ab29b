// The multi-language file as the language launch step reads it from the plan cache: the
// file read, parsed and its plans handed to the language rules. Without the compiled-in
// tables (this program does not link them) the step ends at the pinyin table, so the
// dictionaries are not reloaded on every input.
#include <QObject>
#include <QString>

#include "Feature/Launch/LaunchLanguageTask.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path
        = qovfuzz::writeTempFile(QStringLiteral("multi_lan_plan.json"), qovfuzz::bytes(data, size));

    LaunchLanguageTask task;
    int reports = 0;
    QObject::connect(&task, &LaunchLanguageTask::taskDidFinish,
        [&](const LaunchTaskFinishInfo &) { ++reports; });
    QObject::connect(&task, &LaunchLanguageTask::taskDidFail, [&](const LaunchTaskErrorInfo &info) {
        QOV_FUZZ_CHECK(info.code == 0);
        ++reports;
    });
    task.readMultiLanFile(path);
    // Every read ends in exactly one report.
    QOV_FUZZ_CHECK(reports == 1);
    return 0;
}
