#pragma once
// Ogg Vorbis music: from a file or stream, or from an HTTP radio ("ice")
// server. Sound is delivered as 16-bit samples in the file's own channel count.
#include <memory>
#include <string>

#include "audio/music.h"

namespace plat {
class TOggDecoder;
struct TNetLimits;
}

namespace ambrix {

class TOGGStream : public TMusic {
 public:
  TOGGStream();
  ~TOGGStream() override;

  std::shared_ptr<TStream> stream;
  std::unique_ptr<plat::TOggDecoder> ogg;
  int samples = 0;
  int size = 0;
  std::shared_ptr<TStream> Socket;  // the connection of an ice source; null for a file

  // Null when the url cannot be opened or is not Ogg Vorbis of one or two channels.
  static std::shared_ptr<TOGGStream> Load(const TMusicUrl& url);
  // Sends "GET /path HTTP/1.0" to host:port and decodes what follows the
  // header. Null (with the notice "Unable to connect" when the server cannot
  // be reached) on failure, or when the header gives no sample rate.
  static std::shared_ptr<TOGGStream> OpenIceStream(const std::string& host, const std::string& path, int port);
  static std::shared_ptr<TOGGStream> OpenIceStream(const std::string& host, const std::string& path, int port,
                                                   const plat::TNetLimits& limits);
  // Reads the server's reply header from a connection the request was sent
  // on and starts decoding what follows. Null when the header is too long,
  // gives no sample rate, or what follows is not Ogg Vorbis.
  static std::shared_ptr<TOGGStream> FromIceReply(const std::shared_ptr<TStream>& connection);

  int FillBuffer(uint8_t* buffer, int bytes) override;
  // Rewinds a file source to its start; an ice source is left alone.
  void Stop();
  void Free() override;

  int FrameBytes() const { return frameBytes_; }

 private:
  bool StartDecoder();
  size_t Decode(uint8_t* buffer, size_t bytes);
  int frameBytes_ = 4;
};

std::shared_ptr<TMusic> Ambrix_Loader_Ogg(const TMusicUrl& url);

// Registers the Ogg loader (after the WAV one); runs once.
void ogg_ogg();

}  // namespace ambrix
