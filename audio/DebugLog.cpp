/*
 * Builds each log line in a string stream: the constructor writes the prefix, streamed pieces
 * follow, and the destructor sends the finished text to std::cout.
 */
#include "DebugLog.h"

#include <cstring>
#include <ctime>
#include <iostream>

namespace qov {

namespace {
const char kLogTag[] = "[QOV_SDK_LOG][2.0.1_15]";
} // namespace

DebugLog::DebugLog(const char *sourcePath, const char *function, int line)
{
    const char *slash = sourcePath ? std::strrchr(sourcePath, '/') : nullptr;
    // "/src/audio/A.cpp" becomes "A.cpp", a path without a slash is kept whole, and null gives an
    // empty name.
    const char *baseName = slash ? slash + 1 : (sourcePath ? sourcePath : "");
    m_stream << kLogTag << ' ' << localTimeText() << " [" << baseName << "]["
             << (function ? function : "") << ':' << line << "] ";
}

DebugLog::~DebugLog()
{
    m_stream << '\n';
    const std::string text = m_stream.str();
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
}

std::string DebugLog::localTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts {};
    localtime_r(&now, &parts);
    char text[80];
    const std::size_t length = std::strftime(text, sizeof text, "[%Y-%m-%d %H:%M:%S]", &parts);
    return std::string(text, length);
}

} // namespace qov
