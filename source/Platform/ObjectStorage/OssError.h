#pragma once

#include <string>
#include <utility>

namespace AlibabaCloud::OSS {

// Why a storage call failed: the server's code, message and request id, or a code of the
// kit's own ("ClientError...", "NetworkError") with an empty request id. Never holds a
// credential. Any thread.
class OssError
{
public:
    OssError() = default;
    OssError(std::string code, std::string message, std::string requestId = {})
        : m_code(std::move(code))
        , m_message(std::move(message))
        , m_requestId(std::move(requestId))
    { }

    const std::string &Code() const { return m_code; }
    const std::string &Message() const { return m_message; }
    const std::string &RequestId() const { return m_requestId; }

private:
    std::string m_code;
    std::string m_message;
    std::string m_requestId;
};

} // namespace AlibabaCloud::OSS
