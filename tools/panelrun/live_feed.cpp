/*
 * Fans each published tick out to the queue of every attached page, all under one mutex, and wakes
 * the event-stream threads that wait on them. A page's thread calls wait() and gets either its
 * whole queue as a batch, Timeout, Closed, or Behind. On Behind it is to send the whole panel and
 * then call caught_up() with the tick that panel reflects. Queues are bounded by tick count and by
 * bytes; a page over either bound loses its backlog, is marked behind, and is counted once in
 * overflows().
 */
#include "live_feed.h"

#include <algorithm>

namespace panelrun {

// Counts the tick's JSON and each picture's JSON and encoded bytes. publish adds this sum to a
// page's bytes_ and caught_up subtracts it again per tick, so the two stay in step only while a
// tick's contents do not change after publishing.
std::size_t FeedTick::bytes() const {
    std::size_t total = json.size();
    for (const Picture& p : pictures) total += p.json.size() + p.webp.size();
    return total;
}

void Feed::publish(std::shared_ptr<const FeedTick> tick) {
    {
        std::lock_guard lock(mutex_);
        last_ = tick->seq;
        const std::size_t bytes = tick->bytes();
        for (const std::shared_ptr<Page>& page : pages_) {
            // Either bound trips the overflow. With 90 ticks queued, the next tick clears the
            // queue. With 15 MiB queued, a 2 MiB tick gives 17 MiB, which is over the 16 MiB
            // bound, and it clears too.
            if (page->queue_.size() >= kMaxQueued || page->bytes_ + bytes > kMaxQueuedBytes) {
                // Too far behind: the backlog goes, the whole panel takes its place.
                page->queue_.clear();
                page->bytes_ = 0;
                // Counted only on the step into behind, so a page that overflows again while it
                // still waits for the whole panel adds nothing.
                if (!page->behind_) ++overflows_;
                page->behind_ = true;
            }
            // Kept while the page waits for the whole panel too: the ticks after it follow.
            page->queue_.push_back(tick);
            page->bytes_ += bytes;
        }
    }
    // Notified after the lock is released, so woken waiters need not block on it at once.
    arrived_.notify_all();
}

std::uint64_t Feed::last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

std::shared_ptr<Feed::Page> Feed::attach() {
    std::lock_guard lock(mutex_);
    // The new Page starts with behind_ set, which is why its first wait() answers Behind.
    if (pages_.size() >= kMaxPages) return nullptr;
    return pages_.emplace_back(std::make_shared<Page>());
}

void Feed::detach(const std::shared_ptr<Page>& page) {
    std::lock_guard lock(mutex_);
    std::erase(pages_, page);
}

void Feed::caught_up(Page& page, std::uint64_t seq) {
    std::lock_guard lock(mutex_);
    // Ticks up to `seq` are already in the whole panel the page was sent. For a queue holding 5..9
    // after caught_up(7), 8 and 9 are left.
    while (!page.queue_.empty() && page.queue_.front()->seq <= seq) {
        page.bytes_ -= page.queue_.front()->bytes();
        page.queue_.pop_front();
    }
    // Ticks between the whole panel and the queue lost (it overflowed meanwhile): again.
    const std::uint64_t next = page.queue_.empty() ? last_ : page.queue_.front()->seq - 1;
    page.behind_ = next > seq;
}

void Feed::resend_whole() {
    {
        std::lock_guard lock(mutex_);
        for (const std::shared_ptr<Page>& page : pages_) page->behind_ = true;
    }
    arrived_.notify_all();
}

// The predicate is checked before sleeping and on each wake. Closed wins over Behind, and Behind
// over messages. On Behind the queue is left in place so that caught_up can trim it.
Feed::Wait Feed::wait(Page& page, Batch& out, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, timeout,
                           [&] { return closed_ || page.behind_ || !page.queue_.empty(); }))
        return Wait::Timeout;
    if (closed_) return Wait::Closed;
    if (page.behind_) return Wait::Behind;
    // The batch takes the whole queue in order, and the byte count resets with it.
    out.assign(page.queue_.begin(), page.queue_.end());
    page.queue_.clear();
    page.bytes_ = 0;
    return Wait::Messages;
}

void Feed::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    arrived_.notify_all();
}

bool Feed::watched() const {
    std::lock_guard lock(mutex_);
    return !pages_.empty();
}

std::size_t Feed::pages() const {
    std::lock_guard lock(mutex_);
    return pages_.size();
}

std::uint64_t Feed::overflows() const {
    std::lock_guard lock(mutex_);
    return overflows_;
}

}  // namespace panelrun
