// Start-up figures for one data folder: the whole program over the headless backend (sounds
// converted by the SDL backend, as the real program does, without opening a device), from its
// start to the first picture of the game screen, on a full Jumping board. Prints the wall time and the peak memory.
// Usage: startup_run DATA_DIR
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/OMainWindow.h"
#include "engine/core/DataFiles.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlAudio.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  char saves[] = "/tmp/vortaline-startup-XXXXXX";
  if (!mkdtemp(saves)) return 1;
  vortaline::SetDataDirectory(argv[1]);
  vortaline::SetSaveDirectory(saves);
  // A save that names Jumping and holds no game: the start fills the whole square board.
  const std::string save =
      "Game = {\n\tChains = {\n\t\tSize=0\n\t}\n\tField=\"\"\n\tOptions = {\n\t\tAutosave=0\n\t\tFullScreen=0\n"
      "\t\tGameKind=0\n\t\tGameSpeed=2\n\t\tLevel=0\n\t\tPaused=0\n\t\tPlayerName=\"\"\n\t\tScore=0\n\t\tSound=1\n"
      "\t\tadd_number=4\n\t\tboard_size=12\n\t\tcur_tries=0\n\t}\n\tScores = {\n\t\tTable=\"\"\n\t}\n}\n";
  if (!vortaline::WriteEncipheredFile((std::string(saves) + "/Vortal.dat").c_str(), &save, vortaline::kDataFileKey,
                                      vortaline::kDataFileKeyLength))
    return 1;
  static platform::SdlAudio audio;
  platform::SetCurrentAudio(&audio);

  platform::HeadlessPlatform host;
  host.Key(0x1B, 500);  // the first key ends the intro
  double shownMs = -1;
  int presentsAtSwitch = -1;
  host.onWait = [&](platform::HeadlessPlatform& h) {
    if (shownMs >= 0) return;
    // The window is made at 800 x 600, shrinks to the intro, and grows again for the game screen.
    if (presentsAtSwitch < 0 && h.placements.size() >= 2 && h.placements.back().width == 800)
      presentsAtSwitch = h.presentCount;
    if (presentsAtSwitch >= 0 && h.presentCount > presentsAtSwitch) {
      shownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      platform::Event close;
      close.type = platform::Event::CloseRequest;
      h.Push(close);
    }
  };
  host.SetIdleCloseMs(5000);
  const int code = VortalineMain(host);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::system((std::string("rm -rf ") + saves).c_str());
  if (shownMs < 0) {
    std::printf("no game screen (exit code %d), peak %ld MB\n", code, usage.ru_maxrss / 1024);
    return 0;
  }
  std::printf("%.0f ms to the game screen, peak %ld MB\n", shownMs, usage.ru_maxrss / 1024);
  return 0;
}
