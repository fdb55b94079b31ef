// The feed of changes to pages: each tick's message, shared, queued for every page connected,
// whose event stream takes its queue when it can write. Every queue is bounded: a page too far
// behind is sent the whole panel afresh instead of its backlog.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "live_picture.h"

namespace panelrun {

// One tick's message as the pages are sent it: its JSON but for the pictures, and each picture
// with its JSON and its encoded bytes, so that a page that takes several ticks at once can be
// sent fewer pictures.
struct FeedTick {
    struct Picture {
        std::string key;
        Rect area;
        std::string json, webp;
    };
    std::uint64_t seq = 0;
    std::string json;  // the message without its "patches" member
    std::vector<Picture> pictures;

    std::size_t bytes() const;
};

class Feed {
  public:
    // Pages at most: each holds one of the server's threads with its event stream.
    static constexpr std::size_t kMaxPages = 16;
    // Ticks a page's queue holds (5 s): a page further behind is sent the whole panel afresh.
    static constexpr std::size_t kMaxQueued = 90;
    // Bytes a page's queue holds at most, for the same.
    static constexpr std::size_t kMaxQueuedBytes = 16u << 20;

    // A page's queue.
    class Page {
        friend class Feed;
        std::deque<std::shared_ptr<const FeedTick>> queue_;
        std::size_t bytes_ = 0;
        bool behind_ = true;  // the whole panel is to be sent first
    };
    using Batch = std::vector<std::shared_ptr<const FeedTick>>;
    enum class Wait { Messages, Timeout, Behind, Closed };

    void publish(std::shared_ptr<const FeedTick> tick);
    std::uint64_t last() const;

    // A new page, or null when kMaxPages are connected. Its first wait() answers Behind.
    std::shared_ptr<Page> attach();
    void detach(const std::shared_ptr<Page>& page);
    // The page was sent the whole panel as of tick `seq`: older queued ticks are dropped.
    void caught_up(Page& page, std::uint64_t seq);
    // Every page is sent the whole panel afresh, as one that fell behind is: for a change the
    // ticks do not carry (a gauge placed anew: its box).
    void resend_whole();
    // Takes everything queued for the page into `out`, waiting up to `timeout` for something.
    // Behind when the page is to be sent the whole panel (a new page, or one whose queue
    // overflowed); Closed once close() was called.
    Wait wait(Page& page, Batch& out, std::chrono::milliseconds timeout);
    void close();

    // Whether any page is connected: while none is, the live panel encodes no pictures.
    bool watched() const;
    std::size_t pages() const;
    // Pages sent the whole panel because they fell behind.
    std::uint64_t overflows() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::shared_ptr<Page>> pages_;
    std::uint64_t last_ = 0, overflows_ = 0;
    bool closed_ = false;
};

}  // namespace panelrun
