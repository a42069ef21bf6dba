#pragma once
// Decoding files ahead of their loading. Start-up knows which pictures and
// sounds it is about to load; it hands their bytes to a TDecodeAhead before it
// opens the display, and worker threads decode them while the main thread
// opens the window and shows the loading frames. The loaders stay as they
// are: a later Take of the same bytes gives what was decoded ahead (waiting
// for it when a worker is still at it; nothing when no worker has begun, and
// the loader then decodes the bytes itself). Bytes that fail to decode ahead
// are decoded again by their loader, so that their error comes out there, in
// its order.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

using TDecodeBytes = std::shared_ptr<const std::vector<uint8_t>>;

// The bytes of a file, or nullptr when it cannot be read or is larger than
// maxBytes.
TDecodeBytes ReadFileBytes(const std::string& path, size_t maxBytes);

// TResult: what a decoding gives, empty when it failed (a std::unique_ptr,
// or anything else that tests false when empty).
template <typename TResult>
class TDecodeAhead {
 public:
  using TDecode = std::function<TResult(const std::vector<uint8_t>&)>;

  explicit TDecodeAhead(TDecode decode) : decode_(std::move(decode)) {}
  ~TDecodeAhead() { Drop(); }
  TDecodeAhead(const TDecodeAhead&) = delete;
  TDecodeAhead& operator=(const TDecodeAhead&) = delete;

  // Starts every worker now rather than with the first bytes queued (making
  // a thread waits while another thread loads a library).
  void Start() {
    std::lock_guard lock(mutex_);
    while (workers_.size() < WorkerCount()) workers_.emplace_back([this] { Work(); });
  }

  // Queues the decoding of these bytes.
  void Add(TDecodeBytes bytes) {
    if (!bytes || bytes->empty()) return;
    std::lock_guard lock(mutex_);
    jobs_.push_back(TJob{std::move(bytes)});
    queued_.push_back(std::prev(jobs_.end()));
    if (workers_.size() < WorkerCount()) workers_.emplace_back([this] { Work(); });
    wake_.notify_one();
  }

  // What was decoded ahead from bytes equal to these; empty when nothing
  // was asked for, no worker has begun on them or their decoding failed.
  TResult Take(const void* data, size_t size) {
    if (!data || size == 0) return TResult{};
    std::unique_lock lock(mutex_);
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const TJob& job) {
      return job.bytes->size() == size && std::memcmp(job.bytes->data(), data, size) == 0;
    });
    if (it == jobs_.end()) return TResult{};
    if (it->state == TState::Queued) {
      // No worker has it yet: the loader decodes it itself, at once.
      queued_.erase(std::find(queued_.begin(), queued_.end(), it));
      jobs_.erase(it);
      return TResult{};
    }
    done_.wait(lock, [&] { return it->state == TState::Done; });
    TResult result = std::move(it->result);
    jobs_.erase(it);
    if (result) ++taken_;
    return result;
  }

  // Waits until the workers have decoded everything queued.
  void WaitDone() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] {
      return queued_.empty() &&
             std::none_of(jobs_.begin(), jobs_.end(), [](const TJob& job) { return job.state == TState::Decoding; });
    });
  }

  // Stops the workers and forgets what nobody took; true when there was
  // anything to stop or forget.
  bool Drop() {
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      queued_.clear();
      workers.swap(workers_);
      wake_.notify_all();
    }
    for (std::thread& t : workers) t.join();
    std::lock_guard lock(mutex_);
    const bool had = !jobs_.empty() || !workers.empty();
    jobs_.clear();
    stopping_ = false;
    return had;
  }

  // How many results were taken so far.
  int Taken() {
    std::lock_guard lock(mutex_);
    return taken_;
  }

 private:
  enum class TState { Queued, Decoding, Done };
  struct TJob {
    TDecodeBytes bytes;
    TState state = TState::Queued;
    TResult result{};
  };

  static size_t WorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 3);
  }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
      if (stopping_) return;
      auto job = queued_.front();
      queued_.pop_front();
      job->state = TState::Decoding;
      TDecodeBytes bytes = job->bytes;
      lock.unlock();
      TResult result = decode_(*bytes);
      lock.lock();
      job->result = std::move(result);
      job->state = TState::Done;
      done_.notify_all();
    }
  }

  TDecode decode_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::list<TJob> jobs_;  // every job not yet taken; iterators stay valid
  std::deque<typename std::list<TJob>::iterator> queued_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  int taken_ = 0;
};

}  // namespace plat
