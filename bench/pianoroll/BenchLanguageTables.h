#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdio>

#include "Feature/Launch/LaunchLanguageTask.h"

// The studio shows nothing before its launch has loaded the language tables, which decide
// how every note's lyric and language mark look: the piano-roll benchmarks load them the
// same way, from the build's multi-language file (made by tools/langdata into
// <build>/langdata; the programs run from <build>/bin). GUI thread only.
namespace BenchLanguageTables {

inline bool load()
{
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(QStringLiteral("../langdata/multi_lan_plan.json"));
    LaunchLanguageTask task;
    QStringList failed;
    bool finished = false;
    QObject::connect(&task, &LaunchLanguageTask::taskDidFinish,
        [&](const LaunchTaskFinishInfo &) { finished = true; });
    QObject::connect(&task, &LaunchLanguageTask::taskDidFail,
        [&](const LaunchTaskErrorInfo &info) { failed.append(info.message); });
    task.readMultiLanFile(path);
    if (!finished || !failed.isEmpty()) {
        std::fprintf(stderr, "cannot load the language tables from %s: %s\n",
            qPrintable(path), qPrintable(failed.join(QStringLiteral("; "))));
        return false;
    }
    return true;
}

} // namespace BenchLanguageTables
