#pragma once

#include "Platform/ObjectStorage/ClientConfiguration.h"
#include "Platform/ObjectStorage/PutObjectOutcome.h"
#include "Platform/ObjectStorage/PutObjectRequest.h"

#include <string>

namespace AlibabaCloud::OSS {

// A client of the storage server for one temporary credential (all texts UTF-8). The
// endpoint is read as ObjectUrl reads it. Every request carries the credential, so it goes
// over https only (NetworkPolicy), follows same-origin redirects only, and verifies the
// server's certificate (the default TLS configuration with NetworkPolicy's transport rules). Make
// and use it on one thread; any thread with a Qt event dispatcher (pool threads included).
class OssClient
{
public:
    OssClient(const std::string &endpoint, const std::string &accessKeyId,
        const std::string &accessKeySecret, const std::string &securityToken,
        const ClientConfiguration &configuration);

    // Signed PUT of the request's stream. Blocks the calling thread (a local event loop)
    // until the server answers, the transfer stalls past the configured time or the request
    // is refused. The body is hashed in one streamed pass, then sent from the stream.
    PutObjectOutcome PutObject(const PutObjectRequest &request) const;

private:
    std::string m_endpoint;
    std::string m_accessKeyId;
    std::string m_accessKeySecret;
    std::string m_securityToken;
    ClientConfiguration m_configuration;
};

} // namespace AlibabaCloud::OSS
