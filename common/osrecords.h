#pragma once
// Plain records shaped like operating-system structures, kept so that code
// that fills or passes them has them at the exact sizes those structures have.
// They have no operations beyond creation.
#include <cstdint>

struct TPasswdEntry {
  char* pw_name = nullptr;
  char* pw_passwd = nullptr;
  int32_t pw_uid = 0;
  int32_t pw_gid = 0;
  char* pw_gecos = nullptr;
  char* pw_dir = nullptr;
  char* pw_shell = nullptr;
};

#pragma pack(push, 4)
struct TOSVersionInfoEx {
  int32_t dwOSVersionInfoSize = 0;
  int32_t dwVerMajor = 0;
  int32_t dwVerMinor = 0;
  int32_t dwBuildNumber = 0;
  int32_t dwPlatformId = 0;
  // szCSDVersion and the pads together are the 128-byte service-pack text.
  int32_t szCSDVersion = 0;
  int64_t pad0 = 0, pad1 = 0, pad2 = 0, pad3 = 0, pad4 = 0, pad5 = 0, pad6 = 0, pad7 = 0;
  int64_t pad8 = 0, pad9 = 0, pad10 = 0, pad11 = 0, pad12 = 0, pad13 = 0, pad14 = 0;
  int32_t pad15 = 0;
  int16_t wServicePackMajor = 0;
  int16_t wServicePackMinor = 0;
  int16_t wSuiteMask = 0;
  uint8_t wProductType = 0;
  uint8_t wReserved = 0;
};
#pragma pack(pop)

struct TMemoryStatus {
  int32_t dwLength = 32;
  int32_t dwMemoryLoad = 0;
  int32_t dwTotalPhys = 0;
  int32_t dwAvailPhys = 0;
  int32_t dwTotalPageFile = 0;
  int32_t dwAvailPageFile = 0;
  int32_t dwTotalVirtual = 0;
  int32_t dwAvailVirtual = 0;
};

struct TWindowInfo {
  int32_t cbSize = 0;  // left 0 on creation, not the record's size
  int32_t wl = 0, wt = 0, wr = 0, wb = 0;
  int32_t cl = 0, ct = 0, cr = 0, cb = 0;
  int32_t dwStyle = 0;
  int32_t dwExStyle = 0;
  int32_t dwWindowStatus = 0;
  int32_t cxWindowBorders = 0;
  int32_t cyWindowBorders = 0;
  int16_t atomWindowType = 0;
  int16_t wCreatorVersion = 0;
};

static_assert(sizeof(TOSVersionInfoEx) == 156);
static_assert(sizeof(TMemoryStatus) == 32);
static_assert(sizeof(TWindowInfo) == 60);
static_assert(sizeof(TPasswdEntry) == 5 * sizeof(char*) + 8);
