#include "engine/window/OWindow.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/bitmap/OBitmap.h"
#include "engine/platform/Audio.h"
#include "engine/platform/CloseSignals.h"
#include "engine/sound/OVolumeOut.h"

namespace {
// The window that FatalExit leaves full screen for; the program has one.
OWindow* liveWindow = nullptr;
// A plain array: a box may still be shown while the program's statics are torn down.
char reportCaption[256] = "";

// Every error box is also one line on stderr, for a player with no desktop to show it.
void ShowErrorBox(platform::Platform& backend, const char* caption, const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  platform::EnterModalBox();
  backend.MessageBox(caption, text);
  platform::LeaveModalBox();
}
}  // namespace

OWindow::OWindow() = default;

OWindow::~OWindow() {
  for (OControl* control : controls) delete control;
  if (liveWindow == this) liveWindow = nullptr;
}

void OWindow::OnCloseRequest() {
  closeDirectly = 1;
  Close();
}

void OWindow::SetRestored(bool restore) {
  if (!backend || destroyed) return;
  if (restore)
    backend->Restore();
  else
    backend->Minimise();
}

bool OWindow::Create(const char* titleText, const char* /*className*/, int width, int height, int command) {
  if (width) clientWidth = width;
  if (height) clientHeight = height;
  showCommand = command;
  backend = &platform::Current();
  if (!backend->Init()) {
    ShowErrorBox(*backend, "Error", "Can't register window class");
    return false;
  }
  if (!backend->CreateWindow(titleText, clientWidth ? clientWidth : 800, clientHeight ? clientHeight : 600,
                             backgroundColour)) {
    ShowErrorBox(*backend, "Error", "Can't create window");
    return false;
  }
  created = true;
  destroyed = false;
  fullScreen = 0;  // a new window; the last one's may have ended in full screen
  liveWindow = this;
  std::snprintf(title, sizeof title, "%s", titleText ? titleText : "");
  if (!OnCreate()) {
    OnDestroy();
    DestroyWindow();
    return false;
  }
  return true;
}

void OWindow::Show() {
  if (backend && !destroyed) backend->ShowWindow();
}

int OWindow::Run() {
  if (!backend || !created) return 0;
  lastTickTime = backend->NowMs();
  while (!destroyed) {
    platform::Event event;
    if (backend->PollEvent(event)) {
      HandleEvent(event);
      continue;
    }
    if (pointerMoved) {
      // A full-screen switch moves the client under a pointer that stands still, a restore
      // shows it under one that moved unseen, and no move is reported: hover looks must follow
      // where the pointer is now.
      pointerMoved = false;
      int x = 0, y = 0;
      GetMousePos(x, y);
      MoveTo(x & 0xFFFF, y & 0xFFFF);
      continue;
    }
    // Wait only for what is left of the interval, so a slow present delays a tick by no more
    // than its own time.
    const int32_t since = static_cast<int32_t>(backend->NowMs() - lastTickTime);
    backend->WaitForEvent(std::max(0, std::min(frameInterval, frameInterval - since)));
    DispatchVolumeChanges();
    // The sound backend looks at its silence here; closing its device is left to its own thread.
    platform::CurrentAudio().Idle();
    uint32_t now = backend->NowMs();
    int32_t elapsed = static_cast<int32_t>(now - lastTickTime);
    if (elapsed >= frameInterval) {
      // The screens get the time that passed, once: their clocks (animations, life times, the
      // caret) must not run fast. The part of an interval their whole-interval movement cannot
      // use yet is theirs to carry.
      lastTickTime = now;
      OnTick(elapsed);
    }
  }
  OnDestroy();
  return 0;
}

void OWindow::SetPosition(int x, int y, int width, int height) {
  if (fullScreen) return;
  windowX = x;
  windowY = y;
  if (width) clientWidth = width;
  if (height) clientHeight = height;
  if (backend && !destroyed) backend->SetWindowRect(windowX, windowY, clientWidth, clientHeight);
}

void OWindow::Close() {
  if (closeDirectly)
    DestroyWindow();
  else
    OnCloseRequest();
}

void OWindow::DestroyWindow() {
  if (destroyed) return;
  destroyed = true;
  // The desktop gets its display back, but fullScreen keeps the player's last choice: the closing
  // save, which runs after this, records it for the next start.
  if (backend) {
    if (fullScreen) backend->LeaveFullScreen();
    backend->DestroyWindow();
  }
}

void OWindow::GetMousePos(int& x, int& y) {
  x = y = 0;
  if (backend) backend->CursorClientPos(x, y);
}

void OWindow::GetScreenSize(int& width, int& height) {
  width = height = 0;
  if (backend) backend->DesktopSize(width, height);
}

int OWindow::GetModifiers() { return backend ? backend->Modifiers() & 7 : 0; }

bool OWindow::ReadClipboard(std::string& out, int count) {
  std::string text;
  if (!backend || !backend->ClipboardText(text)) return false;
  size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  if (count >= 0 && text.size() > static_cast<size_t>(count)) text.resize(static_cast<size_t>(count));
  out = text;
  return true;
}

int OWindow::BlitBitmap(OBitmap* picture, int x, int y, const RECT* source) {
  if (!picture || !backend || destroyed) return 0;
  const unsigned char* bits = picture->Pixels();
  if (!bits) return 0;
  int left = 0, top = 0, width = picture->Width(), height = picture->Height();
  if (source) {
    left = source->left;
    top = source->top;
    width = std::abs(source->right - source->left);
    height = std::abs(source->bottom - source->top);
  }
  return backend->Present(bits, picture->Stride(), picture->Width(), picture->Height(), left, top, width, height,
                          x, y)
             ? 1
             : 0;
}

bool OWindow::EnterFullScreen() {
  if (!backend || destroyed) return false;
  if (fullScreen) return true;
  // A failed switch leaves the window as it was; nothing half-made stays behind.
  if (!backend->EnterFullScreen()) return false;
  fullScreen = 1;
  pointerMoved = true;
  return true;
}

bool OWindow::LeaveFullScreen() {
  bool wasFull = fullScreen;
  fullScreen = 0;
  if (backend && !destroyed) {
    if (wasFull) backend->LeaveFullScreen();
    backend->SetWindowRect(windowX, windowY, clientWidth, clientHeight);
    pointerMoved = true;
  }
  return true;
}

void OWindow::HandleEvent(const platform::Event& event) {
  using platform::Event;
  if (destroyed) return;
  // Mouse coordinates travel as unsigned 16-bit words, as the screens have always received them.
  const int x = event.x & 0xFFFF;
  const int y = event.y & 0xFFFF;
  switch (event.type) {
    case Event::Size:
      // A restored window stands under a pointer that may have moved anywhere meanwhile, and no
      // move is reported: hover looks must follow where the pointer is now, as after a switch.
      if (event.w > 0 && event.h > 0 && minimised) pointerMoved = true;
      minimised = event.w <= 0 || event.h <= 0;
      // Re-placing the window is meaningless while it covers the display.
      if (restorePending && event.w > 0 && event.h > 0 && !fullScreen) {
        backend->SetWindowRect(windowX, windowY, clientWidth, clientHeight);
        restorePending = 0;
      }
      OnSize();
      break;
    case Event::Activate:
      restorePending = 1;
      OnActivate();
      break;
    case Event::Paint:
      ownDc = 0;
      OnPaint();
      ownDc = 1;
      break;
    case Event::Shown:
      OnPaint();
      break;
    case Event::KeyDown:
      OnKeyDown(event.vk, GetModifiers());
      break;
    case Event::KeyUp:
      OnKeyUp(event.vk, GetModifiers());
      break;
    case Event::Char:
      OnChar(static_cast<signed char>(event.ch), GetModifiers());
      break;
    case Event::SysKeyDown:
      if (event.vk == VK_F4)
        Close();
      else if (event.vk == VK_MENU)
        OnKeyDown(VK_MENU, GetModifiers());
      break;
    case Event::SysKeyUp:
      if (event.vk == VK_MENU) OnKeyUp(VK_MENU, GetModifiers());
      break;
    case Event::MouseMove:
      MoveTo(x, y);
      break;
    case Event::LButtonDown:
      buttonsHeld |= 1;
      OnLButtonDown(x, y);
      break;
    case Event::LButtonUp:
      buttonsHeld &= ~1;
      OnLButtonUp(x, y);
      break;
    case Event::LButtonDblClk:
      buttonsHeld |= 1;
      OnLButtonDblClk(x, y);
      break;
    case Event::RButtonDown:
      buttonsHeld |= 2;
      OnRButtonDown(x, y);
      break;
    case Event::RButtonUp:
      buttonsHeld &= ~2;
      OnRButtonUp(x, y);
      break;
    case Event::CloseRequest:
      // The desktop's close goes straight through, as the window's default handling did.
      DestroyWindow();
      break;
  }
}

void OWindow::MoveTo(int x, int y) {
  // A point outside the client shows none of the screens' controls, though a box may reach past
  // the edge (the close tab's last pixels stand past the window's, and in full screen the bands
  // beside the picture show black). Unless a press holds the pointer, whose drag follows it
  // anywhere, the screens are told of the farthest point a move can name.
  if (!buttonsHeld && (x >= clientWidth || y >= clientHeight)) x = y = 0xFFFF;
  OnMouseMove(x, y);
}

void ReportError(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ShowErrorBox(platform::Current(), reportCaption, text);
}

void SetReportCaption(const char* caption) {
  std::snprintf(reportCaption, sizeof reportCaption, "%s", caption ? caption : "");
}

void ShellOpen(const char* target) {
  if (platform::IsWebAddress(target)) platform::Current().OpenUrl(target);
}

void FatalExit(int code) {
  if (liveWindow && liveWindow->fullScreen) liveWindow->LeaveFullScreen();
  std::exit(code);
}
