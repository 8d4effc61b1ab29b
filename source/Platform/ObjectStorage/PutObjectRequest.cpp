#include "Platform/ObjectStorage/PutObjectRequest.h"

#include <utility>

namespace AlibabaCloud::OSS {

PutObjectRequest::PutObjectRequest(
    const std::string &bucket, const std::string &key, std::shared_ptr<std::iostream> content)
    : m_bucket(bucket)
    , m_key(key)
    , m_content(std::move(content))
{ }

} // namespace AlibabaCloud::OSS
