#pragma once
// A minimal synchronous notifier: the models raise it, views and owners subscribe.
#include <functional>
#include <utility>
#include <vector>

namespace orvel {

template <class... Args> class signal {
public:
    using slot = std::function<void(Args...)>;
    void connect(slot s) { slots_.push_back(std::move(s)); }
    void operator()(Args... args) const {
        // Copy, so a slot may connect further slots while the signal runs.
        auto copy = slots_;
        for (auto& s : copy)
            s(args...);
    }
    bool empty() const { return slots_.empty(); }

private:
    std::vector<slot> slots_;
};

} // namespace orvel
