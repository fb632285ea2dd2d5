// The program's entry point: the real backend, the data directory, then the main window's loop.
#include "app/OMainWindow.h"
#include "app/WindowIcons.h"
#include "engine/bitmap/TextRenderer.h"
#include "engine/core/DataFiles.h"
#include "engine/platform/CloseSignals.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlPlatform.h"

int main(int /*argc*/, char** argv) {
  // Before SDL starts, so its own handler for two of them stays out.
  platform::CatchCloseSignals();
  // fontconfig reads its configuration while the display and the window start.
  vortaline::TextRenderer::StartEarly();
  vortaline::InitDataDirectory(argv[0]);
  static platform::SdlPlatform backend;
  backend.onDisplayLost = [] { return mainWindow.SaveAtDisplayLoss(); };
  backend.icons[0] = {kWindowIconLarge, 32};
  backend.icons[1] = {kWindowIconSmall, 16};
  // Without a display there is no box to show the error in; the backend's one line says why.
  if (!backend.Init()) return 1;
  // Opens its device only when a sound plays, so nothing of SDL's audio delays the first window;
  // without a sound device the game plays on silently.
  static platform::SdlAudio audio;
  platform::SetCurrentAudio(&audio);
  return VortalineMain(backend);
}
