// A headless window for screen tests: the test backend made current, a window created over it
// with the program's 10 ms frame interval.
#pragma once
#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/window/OWindow.h"

namespace fixtures {

class TestWindow : public OWindow {
 public:
  bool OnCreate() override { return true; }
};

class HeadlessWindow {
 public:
  explicit HeadlessWindow(int width = 800, int height = 600) {
    platform::SetCurrent(&backend);
    window.SetFrameInterval(10);
    window.Create("test", "test", width, height, 0);
  }
  ~HeadlessWindow() { platform::SetCurrent(nullptr); }
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  platform::HeadlessPlatform backend;
  TestWindow window;
};

}  // namespace fixtures
