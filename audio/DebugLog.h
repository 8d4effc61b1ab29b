#pragma once

#include <sstream>
#include <string>

namespace qov {

// Any thread. One line of the engine log on standard output:
//   [QOV_SDK_LOG][2.0.1_15] [2024-05-01 12:00:00] [File.cpp][function:42] message
// The pieces streamed in are joined without separators. The line is written with a single
// write when the object dies, so lines of different threads never interleave. Not for the
// audio thread in steady state: it allocates and writes to a stream.
class DebugLog
{
public:
    DebugLog(const char *sourcePath, const char *function, int line);
    ~DebugLog();
    DebugLog(const DebugLog &) = delete;
    DebugLog &operator=(const DebugLog &) = delete;

    template <typename T>
    DebugLog &operator<<(const T &piece)
    {
        m_stream << piece;
        return *this;
    }

    // "[YYYY-MM-DD HH:MM:SS]" of the local time now; reentrant.
    static std::string localTimeText();

private:
    std::ostringstream m_stream;
};

} // namespace qov

#define QOV_SDK_LOG ::qov::DebugLog(__FILE__, __func__, __LINE__)
