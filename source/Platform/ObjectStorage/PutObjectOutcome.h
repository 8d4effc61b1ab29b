#pragma once

#include "Platform/ObjectStorage/OssError.h"

#include <utility>

namespace AlibabaCloud::OSS {

// The result of OssClient::PutObject: success, or the error. Any thread.
class PutObjectOutcome
{
public:
    PutObjectOutcome() = default; // success
    explicit PutObjectOutcome(OssError error)
        : m_success(false)
        , m_error(std::move(error))
    { }

    bool isSuccess() const { return m_success; }
    const OssError &error() const { return m_error; }

private:
    bool m_success = true;
    OssError m_error;
};

} // namespace AlibabaCloud::OSS
