#pragma once

#include <QString>
#include <QUrl>

namespace AlibabaCloud::OSS {

// Where an object lives. The endpoint is read as a URL ("https" when it has no scheme; a port
// is kept): scheme://bucket.host[:port]/key, or scheme://host:port/bucket/key when the host is
// an IP address literal or "localhost" (no bucket sub-domain resolves there). An invalid URL
// for an endpoint without a host, an empty bucket or an empty key. Any thread.
QUrl objectUrl(const QString &endpoint, const QString &bucket, const QString &key);

} // namespace AlibabaCloud::OSS
