#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// Callbacks in order of registration, never removed. call() runs each with
// its own copies of the arguments.
template <typename... Args>
class CallbackList
{
public:
    using Callback = std::function<void(Args...)>;

    void add(Callback callback) { m_callbacks.push_back(std::move(callback)); }

    // A callback added while the list runs waits for the next call; each
    // callback is copied before it runs, so adding cannot pull it away.
    void call(Args const&... arguments) const
    {
        std::size_t const count = m_callbacks.size();
        for (std::size_t i = 0; i < count; ++i) {
            Callback const callback = m_callbacks[i];
            if (callback) {
                callback(arguments...);
            }
        }
    }

    std::size_t size() const { return m_callbacks.size(); }
    bool empty() const { return m_callbacks.empty(); }

private:
    std::vector<Callback> m_callbacks;
};
