/*
 * A test Platform driven by a virtual clock. The script is a deque of events ordered by due time:
 * Push and Key append after the last scripted time, and PushAt inserts by time. PollEvent hands
 * out only events that are due, merging runs of moves. WaitForEvent moves the clock to the next
 * event or the timeout, whichever comes first. Present writes into frame, and the next empty poll
 * charges presentMs once.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstddef>

namespace platform {

void HeadlessPlatform::Push(const Event& event, uint32_t delayMs) {
  // Never schedules before the clock: with now 1500, lastScripted 1000 and delay 20, the event is
  // due at 1520.
  lastScripted = std::max(lastScripted, now) + delayMs;
  script.push_back({lastScripted, event});
}

void HeadlessPlatform::PushAt(uint32_t atMs, const Event& event) {
  // The wrap-safe compare puts the new event after any with the same time, so equal times keep the
  // order they were pushed in.
  auto pos = std::upper_bound(script.begin(), script.end(), atMs,
                              [](uint32_t t, const Scripted& s) { return static_cast<int32_t>(t - s.at) < 0; });
  script.insert(pos, {atMs, event});
  lastScripted = std::max(lastScripted, atMs);
}

void HeadlessPlatform::Key(int vk, uint32_t delayMs) {
  Event down;
  down.type = Event::KeyDown;
  down.vk = vk;
  Push(down, delayMs);
  // Only backspace, tab, enter, escape, space, digits and letters also produce a Char. Letters are
  // lowercased by +32 unless bit 0 of modifiers is set, so 'A' (65) becomes 'a' (97).
  if (vk == 8 || vk == 9 || vk == 13 || vk == 27 || vk == ' ' || (vk >= '0' && vk <= '9') ||
      (vk >= 'A' && vk <= 'Z')) {
    Event ch;
    ch.type = Event::Char;
    ch.ch = (vk >= 'A' && vk <= 'Z' && !(modifiers & 1)) ? vk + 32 : vk;
    // Char and KeyUp get delay 0, which makes them due at the same time as KeyDown.
    Push(ch);
  }
  Event up = down;
  up.type = Event::KeyUp;
  Push(up);
}

uint32_t HeadlessPlatform::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= windowWidth || y >= windowHeight) return 0;
  return frame[static_cast<size_t>(y) * windowWidth + x];
}

bool HeadlessPlatform::Init() { return !failInit; }

bool HeadlessPlatform::CreateWindow(const char* title, int width, int height, int backgroundColour) {
  if (failCreate) return false;
  windowExists = true;
  windowTitle = title ? title : "";
  background = backgroundColour;
  Resize(width, height);
  return true;
}

void HeadlessPlatform::ShowWindow() {
  visible = true;
  Event shown;
  shown.type = Event::Shown;
  // Goes to the front, due now, so it is the next event taken ahead of anything already scripted.
  script.push_front({now, shown});
}

void HeadlessPlatform::SetWindowRect(int x, int y, int width, int height) {
  placements.push_back({x, y, width, height});
  visible = true;
  Resize(width, height);
}

void HeadlessPlatform::Resize(int width, int height) {
  // Keeps the overlapping top-left block and fills the rest with background; negative sizes become
  // 0.
  std::vector<uint32_t> next(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0),
                             static_cast<uint32_t>(background));
  for (int y = 0; y < std::min(height, windowHeight); ++y)
    for (int x = 0; x < std::min(width, windowWidth); ++x)
      next[static_cast<size_t>(y) * width + x] = frame[static_cast<size_t>(y) * windowWidth + x];
  frame.swap(next);
  windowWidth = std::max(width, 0);
  windowHeight = std::max(height, 0);
}

void HeadlessPlatform::DestroyWindow() {
  windowExists = false;
  visible = false;
  // Pending scripted events are discarded along with the window.
  script.clear();
}

bool HeadlessPlatform::PollEvent(Event& event) {
  // A front event that is not yet due counts as an empty queue.
  if (script.empty() || static_cast<int32_t>(now - script.front().at) < 0) {
    // An empty queue is where the real backend puts what was presented on the display.
    if (presentedSinceFlush) {
      presentedSinceFlush = false;
      ++flushCount;
      now += presentMs;
    }
    return false;
  }
  event = script.front().event;
  script.pop_front();
  // Merge a run of moves the way the real backend does.
  while (event.type == Event::MouseMove && !script.empty() && script.front().event.type == Event::MouseMove &&
         static_cast<int32_t>(now - script.front().at) >= 0) {
    event = script.front().event;
    script.pop_front();
  }
  if (event.type == Event::MouseMove || event.type == Event::LButtonDown || event.type == Event::LButtonUp) {
    cursorX = static_cast<int16_t>(event.x);
    cursorY = static_cast<int16_t>(event.y);
  }
  // The idle-close wait in WaitForEvent counts from the last event taken.
  idleSince = now;
  ++eventsTaken;
  return true;
}

void HeadlessPlatform::WaitForEvent(int timeoutMs) {
  if (onWait) onWait(*this);
  // The clock stays put when an event is already due.
  if (!script.empty() && static_cast<int32_t>(now - script.front().at) >= 0) return;
  uint32_t target = now + static_cast<uint32_t>(std::max(timeoutMs, 0));
  // With now 1000, a 50 ms timeout and the next event at 1020, the clock goes to 1020.
  if (!script.empty() && static_cast<int32_t>(script.front().at - target) < 0) target = script.front().at;
  now = target;
  // Queued at most once, and only when nothing is scripted after the jump.
  if (script.empty() && idleCloseMs && !closeQueued && static_cast<int32_t>(now - idleSince) >= static_cast<int32_t>(idleCloseMs)) {
    closeQueued = true;
    Event close;
    close.type = Event::CloseRequest;
    script.push_back({now, close});
  }
}

bool HeadlessPlatform::Present(const uint8_t* bottomRow, int stride, int pictureWidth, int pictureHeight,
                               int srcLeft, int srcTop, int srcWidth, int srcHeight, int dstX, int dstY) {
  if (!windowExists || !bottomRow) return false;
  ++presentCount;
  PresentArea area;
  // A present that is clipped away entirely still counts and returns true, but it marks nothing
  // for the next flush.
  if (!ClipPresent(pictureWidth, pictureHeight, srcLeft, srcTop, srcWidth, srcHeight, dstX, dstY, windowWidth,
                   windowHeight, area))
    return true;
  presentedPixels += static_cast<long long>(area.right - area.left) * (area.bottom - area.top);
  presentedSinceFlush = true;
  // frame goes in as bytes with a pitch of windowWidth * 4, one uint32_t per pixel.
  ConvertArea(bottomRow, stride, pictureHeight, area, dstX, dstY, reinterpret_cast<uint8_t*>(frame.data()),
              windowWidth * 4);
  return true;
}

bool HeadlessPlatform::EnterFullScreen() {
  if (failFullScreen) return false;
  fullScreen = true;
  if (onSwitch) onSwitch(*this);
  return true;
}

void HeadlessPlatform::LeaveFullScreen() {
  fullScreen = false;
  if (onSwitch) onSwitch(*this);
}

bool HeadlessPlatform::ClipboardText(std::string& out) {
  if (!hasClipboard) return false;
  out = clipboard;
  return true;
}

void HeadlessPlatform::MessageBox(const char* caption, const char* text) {
  messageBoxes.emplace_back(caption ? caption : "", text ? text : "");
}

bool HeadlessPlatform::OpenUrl(const char* url) {
  // Only addresses that IsWebAddress accepts are recorded.
  if (!IsWebAddress(url)) return false;
  openedUrls.emplace_back(url);
  return true;
}

}  // namespace platform
