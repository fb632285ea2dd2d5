#include "engine/platform/Platform.h"

#include <cassert>
#include <cstring>
#include <strings.h>

namespace platform {
namespace {
Platform* current = nullptr;
}

Platform& Current() {
  assert(current && "no platform backend set");
  return *current;
}

void SetCurrent(Platform* backend) { current = backend; }

bool IsWebAddress(const char* url) {
  if (!url) return false;
  size_t skip = 0;
  if (strncasecmp(url, "http://", 7) == 0)
    skip = 7;
  else if (strncasecmp(url, "https://", 8) == 0)
    skip = 8;
  else
    return false;
  if (url[skip] == '\0') return false;
  for (const char* p = url; *p; ++p)
    if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) return false;
  return true;
}

}  // namespace platform
