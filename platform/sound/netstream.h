#pragma once
// TCP connections as game streams, with a time limit on every step, so that
// a silent or slow server never holds the program for long.
#include <memory>
#include <string>

class TStream;

namespace plat {

struct TNetLimits {
  int LookupMs = 5000;   // name look-up
  int ConnectMs = 5000;  // connection set-up
  int ReadMs = 5000;     // each wait for data (and for room to send)
};

// Connects to the first address of host at port. Reads return what arrived
// (0 once the peer closes or a wait runs out). The stream cannot seek; its
// Size is 0. nullptr when the look-up or the connection fails or takes too long.
std::unique_ptr<TStream> OpenTcpStream(const std::string& host, int port, const TNetLimits& limits = {});

}  // namespace plat
