// The program's entry point: the real backend, the data directory, then the main window's loop.
#include "app/OMainWindow.h"
#include "engine/core/DataFiles.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlPlatform.h"

int main(int /*argc*/, char** argv) {
  vortaline::InitDataDirectory(argv[0]);
  static platform::SdlPlatform backend;
  // Without a sound device the game plays on silently.
  static platform::SdlAudio audio;
  audio.Open();
  platform::SetCurrentAudio(&audio);
  return VortalineMain(backend);
}
