// Stands in for the installed program where the install test puts it (<prefix>/bin): runs the
// program's own data lookup, as the game does at start-up, and prints what it found.
//   data=<data directory>
//   intro=<resolved path of clp/intro.clp, or "missing">
//   saves=<save directory>
#include <cstdio>
#include <string>

#include "engine/core/DataFiles.h"

int main(int /*argc*/, char** argv) {
  vortaline::InitDataDirectory(argv[0]);
  const std::string intro = vortaline::ResolveDataPath("clp/intro.clp");
  FILE* f = std::fopen(intro.c_str(), "rb");
  std::printf("data=%s\nintro=%s\nsaves=%s\n", vortaline::DataDirectory().c_str(), f ? intro.c_str() : "missing",
              vortaline::SaveDirectory().c_str());
  if (f) std::fclose(f);
  return f ? 0 : 1;
}
