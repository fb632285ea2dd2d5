// The first screen: a 400 x 400 picture with the version line; after 6000 ms, a mouse release
// or any key it hands the window over to the game screen.
#pragma once
#include "engine/screen/OEngine.h"

class AClipText;
class OClip;
class OWindow;

class AIntroWnd : public OEngine {
 public:
  // Ends the program with "File intro.clp not found!!!" and code 255 when the picture is missing.
  AIntroWnd(OWindow* window, int x, int y, int width, int height);
  ~AIntroWnd() override;

  // Draws while at most 6000 ms have gathered; the tick past that hands over and draws nothing.
  void OnTick(int elapsedMs) override;
  OClipControl* OnMouseUp(int x, int y) override;
  int OnKeyDown(int virtualKey, int modifiers) override;
  void Show(OEngine** current) override;
  // The hand-over, whatever the result: the game screen becomes current with no opener and the
  // window takes its size, centred on the display.
  void Close(int result) override;

  bool Init() { return true; }

  unsigned elapsed = 0;
  OClip* picture = nullptr;
  AClipText* versionText = nullptr;
};
