#include "Platform/IMKit/V2TIMString.h"

V2TIMString::V2TIMString(const char *text)
    : m_text(text ? text : "")
{ }

V2TIMString::V2TIMString(const char *text, size_t size)
    : m_text(text ? std::string(text, size) : std::string())
{ }

V2TIMString::V2TIMString(const std::string &text)
    : m_text(text)
{ }
