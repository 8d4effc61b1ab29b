#pragma once

#include <QDebug>
#include <QString>

#include "Base/Core/Path/PathHelper.h"

// The one log macro family. Every line goes through the Qt message logger (category
// "default") and starts with "[<file base name>:<function>:<line>]"; the parts after
// it are separated by one blank, strings unquoted:
//     QOV_LOG_INFO << "makeSureFolderExists:" << path << "has been created.";
// Any thread.

namespace qov::log {
QString prefix(const QString &baseName, const char *function, int line);
} // namespace qov::log

// The base name is computed once per call site.
#define QOV_LOG_BASENAME_                                                                          \
    ([]() -> const QString & {                                                                     \
        static const QString s_qovLogBaseName = PathHelper::logBaseName(QStringLiteral(__FILE__)); \
        return s_qovLogBaseName;                                                                   \
    }())

#define QOV_LOG_AT_(level)                                                                         \
    QMessageLogger(__FILE__, __LINE__, __func__).level().noquote()                                 \
        << qov::log::prefix(QOV_LOG_BASENAME_, __func__, __LINE__)

#define QOV_LOG_DEBUG QOV_LOG_AT_(debug)
#define QOV_LOG_INFO QOV_LOG_AT_(info)
#define QOV_LOG_WARN QOV_LOG_AT_(warning)
#define QOV_LOG_CRITICAL QOV_LOG_AT_(critical)
