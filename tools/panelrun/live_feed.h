// The feed of changes to pages: the live panel's messages in order, kept for the pages' event
// streams, which wait on it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

namespace panelrun {

// The page's messages in order, numbered from 1. The server's event streams wait on it.
class Feed {
  public:
    enum class Wait { Messages, Timeout, Behind, Closed };
    // Keeps the last kKept messages; a stream further behind starts again.
    static constexpr std::size_t kKept = 256;

    void publish(std::string message);
    std::uint64_t last() const;
    // The messages after `seq` appended to `out` (each as an event-stream event), `seq` moved to
    // the last: waits up to `timeout` for one. Behind when messages after `seq` are no longer
    // kept; Closed once close() was called.
    Wait wait(std::uint64_t& seq, std::string& out, std::chrono::milliseconds timeout);
    void close();

    // The streams reading it: while none does, the live panel cuts no pictures (a page that
    // connects gets the whole panel first).
    void attach();
    void detach();
    bool watched() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::pair<std::uint64_t, std::string>> kept_;
    std::uint64_t last_ = 0;
    bool closed_ = false;
    int streams_ = 0;
};

}  // namespace panelrun
