#include "platform/gfx/decodeahead.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <list>
#include <malloc.h>
#include <mutex>
#include <thread>

#include "platform/gfx/pixmap.h"
#include "platform/io/file_stream.h"
#include "platform/io/stream.h"

namespace plat {

namespace {

class TDecoder {
 public:
  ~TDecoder() { Drop(); }

  void Add(TDecodeBytes bytes) {
    if (!bytes || bytes->empty()) return;
    std::lock_guard lock(mutex_);
    jobs_.push_back(TJob{std::move(bytes)});
    queued_.push_back(std::prev(jobs_.end()));
    if (workers_.size() < WorkerCount()) workers_.emplace_back([this] { Work(); });
    wake_.notify_one();
  }

  std::unique_ptr<TPixmap> Take(const void* data, size_t size) {
    std::unique_lock lock(mutex_);
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const TJob& job) {
      return job.bytes->size() == size && std::memcmp(job.bytes->data(), data, size) == 0;
    });
    if (it == jobs_.end()) return nullptr;
    if (it->state == TState::Queued) {
      // No worker has it yet: the loader decodes it itself, at once.
      queued_.erase(std::find(queued_.begin(), queued_.end(), it));
      jobs_.erase(it);
      return nullptr;
    }
    done_.wait(lock, [&] { return it->state == TState::Done; });
    std::unique_ptr<TPixmap> pixmap = std::move(it->pixmap);
    jobs_.erase(it);
    if (pixmap) ++taken_;
    return pixmap;
  }

  void Drop() {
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
    const bool hadWork = !jobs_.empty() || !workers.empty();
    jobs_.clear();
    stopping_ = false;
    // The pixmaps were made on the workers' heaps and freed on this thread:
    // give the pages back rather than keep them for decodes that never come.
    if (hadWork) malloc_trim(0);
  }

  int Taken() {
    std::lock_guard lock(mutex_);
    return taken_;
  }

 private:
  enum class TState { Queued, Decoding, Done };
  struct TJob {
    TDecodeBytes bytes;
    TState state = TState::Queued;
    std::unique_ptr<TPixmap> pixmap;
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
      std::unique_ptr<TPixmap> pixmap = LoadPixmapFromBytes(*bytes);
      lock.lock();
      job->pixmap = std::move(pixmap);
      job->state = TState::Done;
      done_.notify_all();
    }
  }

  static std::unique_ptr<TPixmap> LoadPixmapFromBytes(const std::vector<uint8_t>& bytes);

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::list<TJob> jobs_;  // every job not yet taken; iterators stay valid
  std::deque<std::list<TJob>::iterator> queued_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  int taken_ = 0;
};

TDecoder& Decoder() {
  static TDecoder decoder;
  return decoder;
}

}  // namespace

std::unique_ptr<TPixmap> TDecoder::LoadPixmapFromBytes(const std::vector<uint8_t>& bytes) {
  return DecodePixmapBytes(bytes.data(), bytes.size());
}

void DecodeAhead(TDecodeBytes bytes) { Decoder().Add(std::move(bytes)); }

void DecodeFileAhead(const std::string& path) {
  auto stream = ReadFile(path);
  if (!stream) return;
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  uint8_t buf[65536];
  for (size_t n; (n = stream->Read(buf, sizeof buf)) > 0;) {
    bytes->insert(bytes->end(), buf, buf + n);
    if (bytes->size() > 64u * 1024 * 1024) return;  // left to the loader's own checks
  }
  Decoder().Add(std::move(bytes));
}

std::unique_ptr<TPixmap> TakeDecodedAhead(const void* data, size_t size) {
  if (!data || size == 0) return nullptr;
  return Decoder().Take(data, size);
}

void DropDecodesAhead() { Decoder().Drop(); }

int DecodedAheadTaken() { return Decoder().Taken(); }

}  // namespace plat
