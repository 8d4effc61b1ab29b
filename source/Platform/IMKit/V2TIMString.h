#pragma once

#include <cstddef>
#include <string>

// A UTF-8 text as the IM kit takes and gives it. Any thread.
class V2TIMString
{
public:
    V2TIMString() = default;
    V2TIMString(const char *text);
    V2TIMString(const char *text, size_t size);
    V2TIMString(const std::string &text);

    // The UTF-8 bytes, always followed by a terminating zero.
    const char *CString() const { return m_text.c_str(); }
    size_t Size() const { return m_text.size(); }
    bool Empty() const { return m_text.empty(); }

    bool operator==(const V2TIMString &other) const { return m_text == other.m_text; }
    bool operator!=(const V2TIMString &other) const { return m_text != other.m_text; }

private:
    std::string m_text;
};
