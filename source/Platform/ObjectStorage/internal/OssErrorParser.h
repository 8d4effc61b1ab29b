#pragma once

#include "Platform/ObjectStorage/OssError.h"

#include <QByteArray>

namespace AlibabaCloud::OSS::internal {

// Reads the storage server's error body {"code", "message", "requestId"} (all texts). Bodies
// over kMaxBodyBytes, bodies that are not such an object and texts over kMaxFieldChars are
// not trusted: the error then carries "ServerError" and the HTTP status. Any thread.
class OssErrorParser
{
public:
    static constexpr qsizetype kMaxBodyBytes = 64 * 1024;
    static constexpr qsizetype kMaxFieldChars = 1024;

    static OssError parse(int httpStatus, const QByteArray &body);
};

} // namespace AlibabaCloud::OSS::internal
