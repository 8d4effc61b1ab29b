#pragma once

#include <QMetaType>
#include <QString>

// The outcome of one upload: the stored object's URL (empty on failure) or an error text
// (empty on success). Travels through queued signals.
struct OSSUploadResult
{
    OSSUploadResult() = default;
    OSSUploadResult(const QString &url, const QString &error)
        : url(url)
        , error(error)
    { }

    QString url;
    QString error;
};

Q_DECLARE_METATYPE(OSSUploadResult)
