// The log folder's file names as the feedback dialog reads run periods from them. Input: the
// first line is a time text for parseTimeString, the rest a log file's name.
#include <QDir>
#include <QFile>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/DataManagement/FileManager.h"
#include "Feature/Feedback/Widgets/FeedbackDialog.h"
#include "support/FuzzSupport.h"

namespace {

// One dialog for the run: building one per input would time the widgets, not the reader.
// Left to the process's end: a widget must not outlive the application object's teardown.
// The clock stands where the seeds' runs are recent.
FeedbackDialog &dialog()
{
    static FeedbackDialog *s_dialog = [] {
        UtcClock::pin(QDateTime(QDate(2022, 8, 5), QTime(12, 0)));
        return new FeedbackDialog;
    }();
    return *s_dialog;
}

void checkTime(const QString &text)
{
    const QDateTime parsed = FeedbackDialog::parseTimeString(text);
    if (!parsed.isValid())
        return;
    QOV_FUZZ_CHECK(parsed.time().second() == 0 && parsed.time().msec() == 0);
    QOV_FUZZ_CHECK(text.count(QLatin1Char('_')) >= 4);
    // What the list shows reads back as the same minute.
    const QDateTime again
        = FeedbackDialog::parseTimeString(parsed.toString(QStringLiteral("yyyy_MM_dd_hh_mm")));
    QOV_FUZZ_CHECK(!again.isValid() || again == parsed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(qovfuzz::bytes(data, size));
    const int lineEnd = text.indexOf(QLatin1Char('\n'));
    checkTime(lineEnd < 0 ? text : text.left(lineEnd));
    if (lineEnd < 0)
        return 0;

    QString name = text.mid(lineEnd + 1).left(200);
    name.remove(QLatin1Char('/'));
    name.remove(QChar(0));
    const QString folder = FileManager::getLogFolderPath();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")) {
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }

    FeedbackDialog &feedback = dialog();
    feedback.initLogComboBox();
    const QStringList paths = feedback.logFilePaths();
    QOV_FUZZ_CHECK(paths.size() == feedback.logPeriodTexts().size());
    QOV_FUZZ_CHECK(paths.size() <= 1);
    QOV_FUZZ_CHECK(feedback.selectedLogIndex() == (paths.isEmpty() ? -1 : 0));
    return 0;
}
