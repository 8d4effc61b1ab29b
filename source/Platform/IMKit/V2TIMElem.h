#pragma once

#include "Platform/IMKit/V2TIMBuffer.h"
#include "Platform/IMKit/V2TIMString.h"

#include <memory>
#include <vector>

// Element kinds of a message; the wire carries the number.
enum V2TIMElemType : int {
    V2TIM_ELEM_TYPE_NONE = 0,
    V2TIM_ELEM_TYPE_TEXT = 1,
    V2TIM_ELEM_TYPE_CUSTOM = 2,
    V2TIM_ELEM_TYPE_IMAGE = 3,
    V2TIM_ELEM_TYPE_SOUND = 4,
    V2TIM_ELEM_TYPE_VIDEO = 5,
    V2TIM_ELEM_TYPE_FILE = 6,
    V2TIM_ELEM_TYPE_LOCATION = 7,
    V2TIM_ELEM_TYPE_FACE = 8,
    V2TIM_ELEM_TYPE_GROUP_TIPS = 9,
    V2TIM_ELEM_TYPE_MERGER = 10,
};

// One element of a message. Elements of a kind the push channel has no class for are plain
// V2TIMElem objects with their type number.
struct V2TIMElem
{
    V2TIMElem() = default;
    explicit V2TIMElem(int type)
        : elemType(static_cast<V2TIMElemType>(type))
    { }
    virtual ~V2TIMElem() = default;

    V2TIMElemType elemType = V2TIM_ELEM_TYPE_NONE;
};

// A custom element: bytes the sender defined (the push channel's JSON payloads).
struct V2TIMCustomElem : V2TIMElem
{
    V2TIMCustomElem()
        : V2TIMElem(V2TIM_ELEM_TYPE_CUSTOM)
    { }

    V2TIMBuffer data;
    V2TIMString desc;
    V2TIMString extension;
};

// A text element: its text as UTF-8.
struct V2TIMTextElem : V2TIMElem
{
    V2TIMTextElem()
        : V2TIMElem(V2TIM_ELEM_TYPE_TEXT)
    { }

    V2TIMString text;
};

// The elements of one message, in order. Owns them; copying shares them (they are never
// changed after the message is built).
class TXPV2TIMElemVector
{
public:
    size_t Size() const { return m_elements.size(); }
    bool Empty() const { return m_elements.empty(); }
    // index < Size().
    V2TIMElem *operator[](size_t index) const { return m_elements[index].get(); }
    void PushBack(std::shared_ptr<V2TIMElem> element) { m_elements.push_back(std::move(element)); }

private:
    std::vector<std::shared_ptr<V2TIMElem>> m_elements;
};
