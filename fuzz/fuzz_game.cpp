// Fuzzes the save and demo readers through the game screen on the headless backend: the input is
// the plain text of the save file and of the demo file, and the snapshot a demo leaves. Whatever
// it holds, the game starts from it, plays the demo, comes back and saves without a fault.
// link: game engine_window engine_platform engine_core
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/DataFiles.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/window/OWindow.h"
#include "game/AMyGame.h"

namespace {

class Window : public OWindow {
 public:
  bool OnCreate() override { return true; }
};

// The generated data, linked into a folder of the target's own so the demo files can be
// replaced; the save goes to a second folder.
struct Setup {
  platform::HeadlessPlatform backend;
  platform::HeadlessAudio audio;
  Window window;
  std::string data, save;
  Setup() {
    char dataPattern[] = "/tmp/vortaline-fuzz-data-XXXXXX";
    char savePattern[] = "/tmp/vortaline-fuzz-save-XXXXXX";
    if (!mkdtemp(dataPattern) || !mkdtemp(savePattern)) std::abort();
    data = dataPattern;
    save = savePattern;
    const char* generated = std::getenv("VORTALINE_DATA");
    const std::string from = generated && *generated ? generated : VORTALINE_FUZZ_DATA;
    DIR* dir = opendir(from.c_str());
    if (!dir) std::abort();
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == ".." || name.rfind("demo", 0) == 0 || name == "Vortal.dat") continue;
      if (symlink((from + "/" + name).c_str(), (data + "/" + name).c_str()) != 0) std::abort();
    }
    closedir(dir);
    vortaline::SetDataDirectory(data);
    vortaline::SetSaveDirectory(save);
    platform::SetCurrent(&backend);
    platform::SetCurrentAudio(&audio);
    audio.FollowClock(&backend);
    window.SetFrameInterval(10);
    if (!window.Create("fuzz", "fuzz", 800, 600, 0)) std::abort();
    // One game screen for every input: its pictures load once, each input is a new start.
    game = new AMyGame(&window, 0, 0, 800, 600);
    gameScreen = game;
    game->Init();
  }
  AMyGame* game = nullptr;
};

void Frames(AMyGame& game, int count) {
  for (int k = 0; k < count; ++k) game.OnTick(10);
}

// Written plainly: the writer's syncs would cost more than the run.
void Write(const std::string& path, const std::string& text) {
  const std::vector<unsigned char> bytes =
      vortaline::EncipherContainer(text, vortaline::kDataFileKey, vortaline::kDataFileKeyLength);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static Setup setup;
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  Write(setup.save + "/Vortal.dat", text);

  AMyGame& game = *setup.game;
  if (game.demoRunning) game.StopDemo();
  game.hasSavedState = false;
  game.LoadOptions();
  Frames(game, 1);
  Write(setup.data + "/demo" + std::to_string(game.gameKind) + ".dat", text);
  game.StartDemo();
  Frames(game, 12);  // past the first demo step
  if (game.demoRunning) game.StopDemo();
  Frames(game, 1);
  // The snapshot reader on the same text.
  game.savedState = text;
  game.hasSavedState = true;
  game.RestoreState();
  Frames(game, 1);
  game.SaveOptions();
  return 0;
}
