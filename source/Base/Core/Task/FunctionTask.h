#pragma once

#include <functional>
#include <tuple>
#include <utility>

#include "Base/Core/Task/Task.h"

namespace qov::detail {

// What the function of a FunctionTask<R...> returns: nothing, the one result, or a tuple.
template <typename... R>
struct FunctionTaskReturn
{
    using type = std::tuple<R...>;
};

template <>
struct FunctionTaskReturn<>
{
    using type = void;
};

template <typename R>
struct FunctionTaskReturn<R>
{
    using type = R;
};

} // namespace qov::detail

// Runs its function inside handle(), on the calling thread, and finishes with what the
// function returned. Every handle() runs the function again.
template <typename... R>
class FunctionTask : public Task<R...>
{
public:
    using Return = typename qov::detail::FunctionTaskReturn<R...>::type;
    using Function = std::function<Return()>;

    explicit FunctionTask(Function function, QObject *parent = nullptr)
        : Task<R...>(parent)
        , m_function(std::move(function))
    { }

    void handle() override
    {
        if constexpr (sizeof...(R) == 0) {
            if (m_function)
                m_function();
            this->finish();
        } else if constexpr (sizeof...(R) == 1) {
            // An empty function gives default results rather than throwing in a handler.
            this->finish(m_function ? m_function() : Return {});
        } else {
            std::apply([this](R... results) { this->finish(std::move(results)...); },
                m_function ? m_function() : Return {});
        }
    }

private:
    Function m_function;
};
