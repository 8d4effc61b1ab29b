#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace AlibabaCloud::OSS {

// One object to store: bucket and key (UTF-8) and the stream of its bytes, read from its
// start to its end during the upload (never held whole in memory). A null or failed stream
// makes the upload fail. Any thread; one upload at a time per stream.
class PutObjectRequest
{
public:
    PutObjectRequest(
        const std::string &bucket, const std::string &key, std::shared_ptr<std::iostream> content);

    const std::string &Bucket() const { return m_bucket; }
    const std::string &Key() const { return m_key; }
    const std::shared_ptr<std::iostream> &Body() const { return m_content; }

private:
    std::string m_bucket;
    std::string m_key;
    std::shared_ptr<std::iostream> m_content;
};

} // namespace AlibabaCloud::OSS
