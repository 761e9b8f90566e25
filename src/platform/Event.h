// Multicast event: handlers run synchronously in subscription order.
#pragma once
#include <cstdint>
#include <functional>
#include <deque>

// Returned by Subscribe; pass it to Unsubscribe. 0 is never a valid id.
using EventHandlerId = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandlerId Subscribe(Handler handler) {
        const EventHandlerId id = ++_nextId;
        _handlers.push_back({id, std::move(handler), true});
        return id;
    }
    EventHandlerId operator+=(Handler handler) { return Subscribe(std::move(handler)); }

    // Safe during a raise: the entry is only marked and swept once no raise is running.
    void Unsubscribe(EventHandlerId id) {
        for (auto& h : _handlers)
            if (h.id == id) h.live = false;
        _dirty = true;
        if (_raising == 0) Sweep();
    }
    void operator-=(EventHandlerId id) { Unsubscribe(id); }

    void Clear() {
        for (auto& h : _handlers) h.live = false;
        _dirty = true;
        if (_raising == 0) Sweep();
    }

    // Handlers added during a raise are not called by that raise; removed ones are skipped.
    void Invoke(Args... args) {
        ++_raising;
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!_handlers[i].live) continue;
            _handlers[i].fn(args...);
        }
        if (--_raising == 0 && _dirty) Sweep();
    }
    void operator()(Args... args) { Invoke(args...); }

    std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (auto& h : _handlers) n += h.live ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        EventHandlerId id;
        Handler fn;
        bool live;
    };
    void Sweep() {
        std::erase_if(_handlers, [](const Entry& e) { return !e.live; });
        _dirty = false;
    }
    // A deque keeps entries in place when a handler subscribes during a raise.
    std::deque<Entry> _handlers;
    EventHandlerId _nextId = 0;
    int _raising = 0;
    bool _dirty = false;
};
