#include "live_feed.h"

namespace panelrun {

void Feed::publish(std::string message) {
    {
        std::lock_guard lock(mutex_);
        kept_.emplace_back(++last_, std::move(message));
        while (kept_.size() > kKept) kept_.pop_front();
    }
    arrived_.notify_all();
}

std::uint64_t Feed::last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

Feed::Wait Feed::wait(std::uint64_t& seq, std::string& out, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, timeout, [&] { return closed_ || last_ > seq; }))
        return Wait::Timeout;
    if (closed_) return Wait::Closed;
    if (kept_.empty() || kept_.front().first > seq + 1) return Wait::Behind;
    for (const auto& [number, message] : kept_) {
        if (number <= seq) continue;
        out += "data: " + message + "\n\n";
        seq = number;
    }
    return Wait::Messages;
}

void Feed::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    arrived_.notify_all();
}

void Feed::attach() {
    std::lock_guard lock(mutex_);
    ++streams_;
}

void Feed::detach() {
    std::lock_guard lock(mutex_);
    --streams_;
}

bool Feed::watched() const {
    std::lock_guard lock(mutex_);
    return streams_ > 0;
}

}  // namespace panelrun
