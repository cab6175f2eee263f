#pragma once

#include <functional>
#include <utility>

// A handler of an observer (a std::function that is set by assignment and
// called like one) that tells its observer whenever it is set or cleared: the
// table sends a notification only when some observer has a handler for it.
template <class Owner, class Signature> class TDataHandler;

template <class Owner, class Result, class... Arguments>
class TDataHandler<Owner, Result(Arguments...)> {
public:
    explicit TDataHandler(Owner& owner) noexcept : owner_(owner) {}
    TDataHandler(const TDataHandler&) = delete;
    TDataHandler& operator=(const TDataHandler&) = delete;

    template <class Function> TDataHandler& operator=(Function&& function) {
        function_ = std::forward<Function>(function);
        owner_.HandlersChanged();
        return *this;
    }
    explicit operator bool() const noexcept { return static_cast<bool>(function_); }
    Result operator()(Arguments... arguments) const {
        return function_(std::forward<Arguments>(arguments)...);
    }

private:
    Owner& owner_;
    std::function<Result(Arguments...)> function_;
};
