#pragma once

namespace AlibabaCloud::OSS {

// Settings of one OssClient; the defaults are what the program uses. Any thread.
struct ClientConfiguration
{
    // An upload that moves no byte this long fails, so a stalled server cannot hold a pool
    // thread (and the exit that waits for it) for ever.
    int noProgressTimeoutMs = 30 * 1000;
};

} // namespace AlibabaCloud::OSS
