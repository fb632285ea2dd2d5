// Screen base: the frame step over the clip list, the two render modes, input routing to the
// controls and the screen protocol.
#include "engine/screen/OEngine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClipControl.h"
#include "engine/window/OWindow.h"

OEngine* currentScreen = nullptr;

namespace {

constexpr double kTiny = 0.00001;
constexpr double kMaxFactor = 5.0;
constexpr int kPasteLimit = 100;
constexpr int kVkTab = 0x09, kVkV = 0x56, kVkInsert = 0x2D, kVkNumpad0 = 0x60;
constexpr int kShift = 1, kCtrl = 2;

// Truncates toward zero; positions far off any screen are held where int still holds them.
int ToInt(double value) {
  if (!(value > -1e9)) return value != value ? 0 : -1000000000;
  if (value > 1e9) return 1000000000;
  return int(value);
}

bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r;
  r.left = std::max(a.left, b.left);
  r.top = std::max(a.top, b.top);
  r.right = std::min(a.right, b.right);
  r.bottom = std::min(a.bottom, b.bottom);
  return r;
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

const OBitmap* LayerZero(const OClip* clip) { return clip->layers.empty() ? nullptr : clip->layers[0]; }

// The drawn-state fields a full redraw records. A composite whose sequences came without frames
// shows nothing: an empty box at its place.
void RecordDrawnState(OClip* clip) {
  const OBitmap* shown = LayerZero(clip);
  clip->lastX = clip->newX = ToInt(clip->x) + (shown ? shown->offsetX : 0);
  clip->lastY = clip->newY = ToInt(clip->y) + (shown ? shown->offsetY : 0);
  clip->lastW = clip->newW = shown ? shown->Width() : 0;
  clip->lastH = clip->newH = shown ? shown->Height() : 0;
  clip->lastLevel = clip->level;
}

RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Where a whole-pixel layer of the clip lands.
RECT LayerRect(const OClip* clip, const OBitmap* layer) {
  const int left = ToInt(layer->offsetX + clip->x), top = ToInt(layer->offsetY + clip->y);
  return RECT{left, top, left + layer->Width(), top + layer->Height()};
}

// The areas to redraw, overlapping ones merged; touching ones may stay apart, since each area is
// redrawn whole, an overlap costs time, never pixels.
void AddArea(std::vector<RECT>& areas, RECT rect) {
  if (IsEmpty(rect)) return;
  for (size_t i = 0; i < areas.size();) {
    if (Overlaps(areas[i], rect)) {
      rect = Union(rect, areas[i]);
      areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;  // the grown rectangle may now meet one passed over
    } else {
      ++i;
    }
  }
  areas.push_back(rect);
}

void Mix(uint64_t& h, uint64_t value) {
  h ^= value + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h *= 0xFF51AFD7ED558CCDull;
}

// Beyond this many areas, or this share of the screen, one full redraw is cheaper.
constexpr size_t kMaxAreas = 48;
constexpr long long kWholeShare = 2;  // redraw whole when the areas cover more than half

}  // namespace

OEngine::OEngine(OWindow* ownWindow, int x, int y, int w, int h) : window(ownWindow) {
  SetViewport(x, y, w, h);
}

OEngine::~OEngine() {
  delete backBuffer;
  backBuffer = nullptr;
  RemoveAllClips(true);
}

int OEngine::SetViewport(int x, int y, int w, int h) {
  originX = x;
  originY = y;
  width = w;
  height = h;
  if (backBuffer) {
    delete backBuffer;
    backBuffer = new OBitmap(width, height);
  }
  drawnBuffer = nullptr;
  return 1;
}

void OEngine::RemoveAllClips(bool deleteClips) {
  controls.clear();
  std::vector<OClip*> old;
  old.swap(clips);
  if (deleteClips)
    for (OClip* clip : old) delete clip;
}

void OEngine::DropControl(OClip* clip) {
  controls.erase(std::remove_if(controls.begin(), controls.end(),
                                [clip](OClipControl* c) { return static_cast<OClip*>(c) == clip; }),
                 controls.end());
}

void OEngine::RemoveClip(OClip* clip, bool deleteClip) {
  auto it = std::find(clips.begin(), clips.end(), clip);
  if (it == clips.end()) return;
  // Only the dirty-rectangle mode ever empties the list; the others do not collect.
  if (renderMode == RenderModeDirty) AddClipDirtyRect(clip);
  clips.erase(it);
  if (deleteClip) {
    DropControl(clip);
    delete clip;
  }
}

void OEngine::RemoveControl(OClip* clip, bool deleteClip) {
  RemoveClip(clip, deleteClip);
  DropControl(clip);
}

void OEngine::PurgeFinishedClips(bool deleteClips) {
  std::vector<OClip*> kept;
  kept.reserve(clips.size());
  std::vector<OClip*> finished;
  for (OClip* clip : clips) {
    if (clip->lifeTime == 0) {
      clip->lifeTime = -1;
      if (renderMode == RenderModeDirty) AddClipDirtyRect(clip);
      finished.push_back(clip);
    } else {
      kept.push_back(clip);
    }
  }
  clips.swap(kept);
  if (!deleteClips) return;
  for (OClip* clip : finished) {
    DropControl(clip);
    delete clip;
  }
}

void OEngine::AddClip(OClip* clip) {
  if (!clip || (clip->frameCount == 0 && clip->sequenceCount == 0)) return;
  assert(std::find(clips.begin(), clips.end(), clip) == clips.end());
  clip->wasVisible = 0;
  clips.push_back(clip);
}

void OEngine::AddControl(OClipControl* control) {
  if (!control || (control->frameCount == 0 && control->sequenceCount == 0)) return;
  assert(std::find(clips.begin(), clips.end(), control) == clips.end());
  clips.push_back(control);
  controls.push_back(control);
}

void OEngine::AddClipDirtyRect(OClip* clip) {
  const int ix = ToInt(clip->x), iy = ToInt(clip->y);
  RECT r;
  r.left = std::min(clip->lastX, ix);
  r.top = std::min(clip->lastY, iy);
  r.right = std::max(clip->lastX, ix) + clip->width;
  r.bottom = std::max(clip->lastY, iy) + clip->height;
  dirtyRects.push_back(r);
}

int OEngine::Sign(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

void OEngine::MoveClip(OClip* clip, double factor) {
  if (clip->path.empty()) {
    clip->x += clip->velocityX * factor;
    clip->y += clip->velocityY * factor;
    clip->z += clip->velocityZ * factor;
    return;
  }
  const PointSpeed point = clip->path.front();
  const double dx = point.x - clip->x, dy = point.y - clip->y;
  double vx = 0, vy = 0;
  const bool tinyX = std::fabs(dx) < kTiny, tinyY = std::fabs(dy) < kTiny;
  if (tinyX) {
    vx = kTiny;
    vy = Sign(dy) * point.speed;
  }
  if (tinyY) {
    vx = Sign(dx) * point.speed;
    vy = kTiny;
  }
  if (!tinyX && !tinyY) {
    const double k = std::fabs(dy / dx);
    vx = Sign(dx) * std::sqrt(point.speed * point.speed / (k * k + 1));
    vy = Sign(dy) * std::fabs(vx) * k;
  }
  vx *= factor;
  vy *= factor;
  if (vx * vx + vy * vy < dx * dx + dy * dy) {
    clip->x += vx;
    clip->y += vy;
    return;
  }
  clip->x = point.x;
  clip->y = point.y;
  clip->path.pop_front();
  if (!clip->path.empty()) {
    clip->OnWayPoint(point);
    OnClipWayPoint(clip, point);
  } else {
    clip->OnPathEnd(point);
    OnClipPathEnd(clip, point);
    clip->velocityX = 0;
    clip->velocityY = 0;
  }
}

// A tick of several intervals walks a path one interval at a time, as that many ticks would: a
// way-point reached early must not swallow the rest of the tick's movement, or a slow display
// would slow every journey down. A tick of one interval is the single step as ever.
void OEngine::MoveClipFor(OClip* clip, double factor) {
  int steps = static_cast<int>(factor);
  for (; steps > 1 && !clip->path.empty(); --steps) {
    MoveClip(clip, 1.0);
    if (!clip->moving) return;
  }
  MoveClip(clip, steps);
}

void OEngine::OnTick(int elapsedMs) {
  if (elapsedMs < 0) elapsedMs = 0;
  const int interval = window ? window->GetFrameInterval() : 10;
  double factor = kMaxFactor;
  if (interval > 0) {
    // Movement goes by whole intervals; the rest of a tick moves with the next one, so a
    // journey takes its real time whether the ticks come on time or late.
    const long long movable = static_cast<long long>(elapsedMs) + moveLeftoverMs;
    factor = double(movable / interval);
    moveLeftoverMs = static_cast<int>(movable % interval);
  }
  if (factor > kMaxFactor) factor = kMaxFactor;
  for (size_t i = 0; i < clips.size();) {
    OClip* clip = clips[i];
    if (clip->moving) MoveClipFor(clip, factor);
    clip->Update(unsigned(elapsedMs));
    if (clip->lifeTime == 0) {
      OnClipFinished(clip);
      clip->NotifyFinished();
      RemoveClip(clip, true);
      // The next clip moved into place i and is handled in this same tick.
      continue;
    }
    ++i;
  }
  if (skipNextRender) {
    skipNextRender = 0;
    return;
  }
  if (renderMode == RenderModeFull)
    RedrawChanged();
  else if (renderMode == RenderModeDirty)
    RedrawDirty();
}

void OEngine::DrawAllInto(OBitmap& target) const {
  target.fillColour = backgroundColour;
  target.Fill(nullptr);
  for (const OClip* clip : clips) {
    if (!clip->visible) continue;
    for (const OBitmap* layer : clip->layers) {
      if (!layer) continue;
      if (clip->subPixel)
        target.BlitSubPixel(layer, layer->offsetX + clip->x, layer->offsetY + clip->y);
      else
        target.Blit(layer, ToInt(layer->offsetX + clip->x), ToInt(layer->offsetY + clip->y));
    }
  }
}

void OEngine::RedrawAll() {
  if (!backBuffer) return;
  for (OClip* clip : clips) RecordDrawnState(clip);
  DrawAllInto(*backBuffer);
  RememberDrawn();
  if (presentToWindow && window) window->BlitBitmap(backBuffer, originX, originY, nullptr);
}

OEngine::DrawnClip OEngine::Describe(const OClip* clip) {
  DrawnClip d{clip, RECT{}, 0x5EEDull};
  Mix(d.look, clip->layers.size());
  for (const OBitmap* layer : clip->layers) {
    Mix(d.look, reinterpret_cast<uintptr_t>(layer));
    if (!layer) continue;
    const RECT r = LayerRect(clip, layer);
    Mix(d.look, reinterpret_cast<uintptr_t>(layer->data));
    Mix(d.look, reinterpret_cast<uintptr_t>(layer->Pixels()));
    Mix(d.look, reinterpret_cast<uintptr_t>(layer->data ? layer->data->alpha : nullptr));
    Mix(d.look, layer->data ? layer->data->changeCount : 0);
    Mix(d.look, (uint64_t(uint32_t(r.left)) << 32) | uint32_t(r.top));
    Mix(d.look, (uint64_t(uint32_t(r.right)) << 32) | uint32_t(r.bottom));
    Mix(d.look, (uint64_t(uint32_t(layer->level)) << 32) | uint32_t(layer->colourKey));
    d.box = Union(d.box, r);
  }
  return d;
}

void OEngine::RememberDrawn() {
  drawn.clear();
  drawnBuffer = presentToWindow && window ? backBuffer : nullptr;
  drawnBackground = backgroundColour;
  for (const OClip* clip : clips)
    if (clip->visible) drawn.push_back(Describe(clip));
}

void OEngine::RedrawChanged() {
  // Full-redraw mode never consumes the list; it must not grow while this mode draws.
  dirtyRects.clear();
  if (!backBuffer) return;
  if (!drawnBuffer || drawnBuffer != backBuffer || drawnBackground != backgroundColour) {
    RedrawAll();
    return;
  }
  // Each visible clip's last drawing: usually the record at the same place, as the same clips
  // stand in the same order from tick to tick; else found by clip in a sorted copy.
  byClip.clear();
  auto lastDrawing = [this](const OClip* clip, size_t place) -> long {
    if (place < drawn.size() && drawn[place].clip == clip) return static_cast<long>(place);
    if (byClip.empty()) {
      for (size_t i = 0; i < drawn.size(); ++i) byClip.emplace_back(drawn[i].clip, i);
      std::sort(byClip.begin(), byClip.end());
    }
    auto it = std::lower_bound(byClip.begin(), byClip.end(), std::make_pair(clip, size_t(0)));
    return it != byClip.end() && it->first == clip ? static_cast<long>(it->second) : -1;
  };
  seen.assign(drawn.size(), 0);
  fresh.clear();
  std::vector<RECT> areas;
  bool whole = false;
  long lastIndex = -1;
  for (OClip* clip : clips) {
    if (!clip->visible) continue;
    // Sub-pixel drawing reaches past its box and is not used by any screen: draw those whole.
    if (clip->subPixel) {
      whole = true;
      break;
    }
    fresh.push_back(Describe(clip));
    const DrawnClip& now = fresh.back();
    // A clip that redrew its own pictures clears wasVisible, as the dirty-rectangle mode expects.
    const bool repainted = !clip->wasVisible || clip->forceRedraw;
    const long index = lastDrawing(clip, fresh.size() - 1);
    if (index < 0) {
      AddArea(areas, now.box);
      continue;
    }
    // A change of drawing order changes what lies on top: draw whole.
    if (index < lastIndex) {
      whole = true;
      break;
    }
    lastIndex = index;
    seen[static_cast<size_t>(index)] = 1;
    const DrawnClip& before = drawn[static_cast<size_t>(index)];
    if (repainted || before.look != now.look) {
      AddArea(areas, before.box);
      AddArea(areas, now.box);
    }
    if (areas.size() > kMaxAreas) {
      whole = true;
      break;
    }
  }
  if (!whole)
    for (size_t i = 0; i < drawn.size(); ++i)
      if (!seen[i]) AddArea(areas, drawn[i].box);
  const RECT screen{0, 0, backBuffer->Width(), backBuffer->Height()};
  long long covered = 0;
  for (RECT& area : areas) {
    area = Intersect(area, screen);
    if (!IsEmpty(area)) covered += static_cast<long long>(area.right - area.left) * (area.bottom - area.top);
  }
  if (whole || areas.size() > kMaxAreas ||
      covered * kWholeShare > static_cast<long long>(backBuffer->Width()) * backBuffer->Height()) {
    RedrawAll();
    for (OClip* clip : clips) clip->wasVisible = clip->visible;
    return;
  }
  backBuffer->fillColour = backgroundColour;
  for (const RECT& area : areas) {
    if (IsEmpty(area)) continue;
    backBuffer->Fill(&area);
    for (const OClip* clip : clips) {
      if (!clip->visible) continue;
      for (const OBitmap* layer : clip->layers) {
        if (!layer) continue;
        const RECT at = LayerRect(clip, layer);
        const RECT part = Intersect(at, area);
        if (IsEmpty(part)) continue;
        // The source area keeps the picture where a whole blit puts it; only its reach shrinks.
        const RECT source{part.left - at.left, part.top - at.top, part.right - at.left, part.bottom - at.top};
        backBuffer->Blit(layer, at.left, at.top, &source);
      }
    }
  }
  for (OClip* clip : clips) {
    RecordDrawnState(clip);
    clip->wasVisible = clip->visible;
  }
  drawn.swap(fresh);
  if (!presentToWindow || !window) drawnBuffer = nullptr;  // the window did not get it
  if (presentToWindow && window)
    for (const RECT& area : areas)
      if (!IsEmpty(area)) window->BlitBitmap(backBuffer, originX, originY, &area);
}

void OEngine::AddDirtyRect(RECT rect) {
  for (auto it = dirtyRects.begin(); it != dirtyRects.end();) {
    if (Overlaps(*it, rect)) {
      rect.left = std::min(rect.left, it->left);
      rect.top = std::min(rect.top, it->top);
      rect.right = std::max(rect.right, it->right);
      rect.bottom = std::max(rect.bottom, it->bottom);
      it = dirtyRects.erase(it);
    } else {
      ++it;
    }
  }
  if (!IsEmpty(rect)) dirtyRects.push_back(rect);
}

void OEngine::CollectDirtyRects(OClip* clip) {
  int frameId = clip->frameIndex;
  if (!clip->sequences.empty()) {
    const int active =
        clip->sequenceIndex >= 0 && clip->sequenceIndex < int(clip->sequences.size()) ? clip->sequenceIndex : 0;
    frameId = clip->sequences[active]->frameIndex + 1000 * clip->sequenceIndex;
  }
  const OBitmap* shown = LayerZero(clip);
  clip->newX = ToInt(clip->x) + (shown ? shown->offsetX : 0);
  clip->newY = ToInt(clip->y) + (shown ? shown->offsetY : 0);
  clip->newW = shown ? shown->Width() : 0;
  clip->newH = shown ? shown->Height() : 0;
  const bool changed = clip->newX != clip->lastX || clip->newY != clip->lastY || clip->newW != clip->lastW ||
                       clip->newH != clip->lastH || frameId != clip->lastFrameId || clip->subPixel ||
                       clip->wasVisible != clip->visible || clip->forceRedraw || clip->lastLevel != clip->level;
  if (changed) {
    if (clip->wasVisible)
      AddDirtyRect(RECT{clip->lastX, clip->lastY, clip->lastX + clip->lastW, clip->lastY + clip->lastH});
    AddDirtyRect(RECT{clip->newX, clip->newY, clip->newX + clip->newW, clip->newY + clip->newH});
  }
  clip->lastX = clip->newX;
  clip->lastY = clip->newY;
  clip->lastW = clip->newW;
  clip->lastH = clip->newH;
  clip->wasVisible = clip->visible;
  clip->lastLevel = clip->level;
  clip->lastFrameId = frameId;
}

void OEngine::DrawClipInRect(OClip* clip, const RECT& area) {
  const RECT box{clip->newX, clip->newY, clip->newX + clip->width, clip->newY + clip->height};
  if (!Overlaps(box, area)) return;
  const RECT inside = Intersect(box, area);
  const OBitmap* shown = LayerZero(clip);
  if (!shown) return;
  const int left = ToInt(clip->x + shown->offsetX), top = ToInt(clip->y + shown->offsetY);
  const RECT own{left, top, left + shown->Width(), top + shown->Height()};
  const RECT part = Intersect(own, inside);
  if (IsEmpty(part)) return;
  if (clip->layers.size() < 2) {
    const RECT source{part.left - left, part.top - top, part.right - left, part.bottom - top};
    if (clip->subPixel)
      backBuffer->BlitSubPixel(shown, clip->x + shown->offsetX + source.left, clip->y + shown->offsetY + source.top,
                               &source);
    else
      backBuffer->Blit(shown, part.left, part.top, &source);
    return;
  }
  for (const OBitmap* layer : clip->layers) {
    if (!layer) continue;
    if (clip->subPixel)
      backBuffer->BlitSubPixel(layer, layer->offsetX + clip->x, layer->offsetY + clip->y);
    else
      backBuffer->Blit(layer, ToInt(layer->offsetX + clip->x), ToInt(layer->offsetY + clip->y));
  }
}

void OEngine::RedrawDirty() {
  if (!backBuffer) return;
  for (OClip* clip : clips) CollectDirtyRects(clip);
  const RECT whole{0, 0, backBuffer->Width(), backBuffer->Height()};
  std::vector<RECT> drawn;
  for (const RECT& dirty : dirtyRects) {
    const RECT area = Intersect(dirty, whole);
    if (IsEmpty(area)) continue;
    backBuffer->fillColour = backgroundColour;
    backBuffer->Fill(&area);
    for (OClip* clip : clips)
      if (clip->visible) DrawClipInRect(clip, area);
    drawn.push_back(area);
  }
  if (presentToWindow && window)
    for (const RECT& area : drawn) window->BlitBitmap(backBuffer, originX, originY, &area);
  dirtyRects.clear();
}

void OEngine::SortClips() {
  // The game screen sorts on every tick, and on most ticks no depth changed; a stable sort
  // leaves a sorted list as it is.
  if (std::is_sorted(clips.begin(), clips.end(), CompareClipDepth)) return;
  std::stable_sort(clips.begin(), clips.end(), CompareClipDepth);
}

void OEngine::SetClipVisible(OClip* clip, bool visible) {
  if (clip) clip->visible = visible ? 1 : 0;
}

void OEngine::RepaintParents() {
  if (!parent) return;
  parent->RepaintParents();
  parent->RedrawAll();
}

namespace {
// Each control's own answer to a pointer that left it; no control stands this far off.
constexpr int kNowhere = std::numeric_limits<int>::min();

// Where controls overlap, a point belongs to one of them: to the control holding the press when
// the point is on it, else to the last visible control in the list that takes it (the screens add
// overlapping controls in the order they are drawn, so that is the one seen there). Every other
// visible control is told the pointer is off it, so one control lights, and it is the one the
// release fires. ask(control, onPoint) hands the control the real point or the far-off one and
// returns its answer.
template <class Ask>
OClipControl* GiveThePoint(const std::vector<OClipControl*>& controls, OClipControl* holder, Ask ask) {
  OClipControl* owner = nullptr;
  const bool holderAsked = holder && holder->visible;
  if (holderAsked && ask(holder, true)) owner = holder;
  for (size_t i = controls.size(); i-- > 0;) {
    OClipControl* control = controls[i];
    if (!control->visible || (holderAsked && control == holder)) continue;
    if (owner)
      ask(control, false);
    else if (ask(control, true))
      owner = control;
  }
  return owner;
}
}  // namespace

OClipControl* OEngine::PressHolder() const {
  if (!mouseButtonDown) return nullptr;
  for (OClipControl* control : controls)
    if (control->armed) return control;
  return nullptr;
}

OClipControl* OEngine::OnMouseMove(int x, int y) {
  const int rx = x - originX, ry = y - originY;
  const bool down = mouseButtonDown != 0;
  return GiveThePoint(controls, PressHolder(), [&](OClipControl* control, bool onPoint) {
    return onPoint ? control->OnMouseMove(rx, ry, down) : control->OnMouseMove(kNowhere, kNowhere, down);
  });
}

void OEngine::PutOutHover() {
  bool changed = false;
  for (OClipControl* control : controls) {
    if (!control->visible) continue;
    const OBitmap* shown = control->layers.empty() ? nullptr : control->layers[0];
    control->OnMouseMove(kNowhere, kNowhere, false);
    changed = changed || shown != (control->layers.empty() ? nullptr : control->layers[0]);
  }
  // The screen stands still from here on, so it shows the change now; one whose looks stayed is
  // left as it was drawn.
  if (!changed) return;
  if (renderMode == RenderModeFull)
    RedrawChanged();
  else if (renderMode == RenderModeDirty)
    RedrawDirty();
}

OClipControl* OEngine::OnMouseDown(int x, int y) {
  mouseButtonDown = 1;
  const int rx = x - originX, ry = y - originY;
  OClipControl* owner = GiveThePoint(controls, nullptr, [&](OClipControl* control, bool onPoint) {
    return onPoint ? control->OnMouseDown(rx, ry) : control->OnMouseDown(kNowhere, kNowhere);
  });
  // Only the control the press went to holds it: one armed by an earlier click, or one the press
  // also fell on, must not fire at the release.
  for (OClipControl* control : controls)
    if (control != owner) control->armed = 0;
  return owner;
}

OClipControl* OEngine::OnMouseUp(int x, int y) {
  OClipControl* holder = PressHolder();
  mouseButtonDown = 0;
  const int rx = x - originX, ry = y - originY;
  OClipControl* owner = GiveThePoint(controls, holder, [&](OClipControl* control, bool onPoint) {
    return onPoint ? control->OnMouseUp(rx, ry) : control->OnMouseUp(kNowhere, kNowhere);
  });
  for (OClipControl* control : controls)
    if (control != owner) control->armed = 0;
  // Last, as the command may show or close screens.
  if (owner && owner->armed) OnCommand(owner);
  return owner;
}

int OEngine::OnKeyDown(int virtualKey, int modifiers) {
  if (virtualKey == kVkTab) {
    const size_t count = controls.size();
    // Each step leaves a control behind; the bound only guards against controls that keep the
    // focus through SetFocus(false).
    size_t steps = 0;
    for (size_t i = 0; i < controls.size() && steps <= 2 * count; ++steps) {
      if (!controls[i]->hasFocus) {
        ++i;
        continue;
      }
      controls[i]->SetFocus(false);
      const size_t next = (i + 1) % controls.size();
      controls[next]->SetFocus(true);
      i = next + 1;
    }
    return 0;
  }
  const bool paste = (virtualKey == kVkV && (modifiers & kCtrl)) ||
                     ((virtualKey == kVkInsert || virtualKey == kVkNumpad0) && (modifiers & kShift));
  if (paste) {
    std::string text;
    if (!window || !window->ReadClipboard(text, kPasteLimit)) return 0;
    if (text.size() > size_t(kPasteLimit)) text.resize(size_t(kPasteLimit));
    for (char c : text) {
      const int ch = static_cast<unsigned char>(c);
      for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i]->hasFocus) controls[i]->OnChar(ch, 0);
    }
    return 0;
  }
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i]->hasFocus) controls[i]->OnKeyDown(virtualKey, modifiers);
  return 0;
}

void OEngine::OnChar(int ch, int modifiers) {
  const int byte = ch & 0xFF;
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i]->hasFocus) controls[i]->OnChar(byte, modifiers);
}

void OEngine::Show(OEngine** current) {
  if (current) {
    // A screen may stand only once in the chain of open screens.
    for (OEngine* s = *current; s; s = s->parent)
      if (s == this) return;
  }
  delete backBuffer;
  backBuffer = new OBitmap(width, height);
  drawnBuffer = nullptr;
  if (!current) return;
  currentRef = current;
  parent = *current;
  *current = this;
  if (parent) {
    parent->skipNextRender = 1;
    parent->PutOutHover();
  }
  SortClips();
  RedrawAll();
  int mx = 0, my = 0;
  if (window) window->GetMousePos(mx, my);
  OnMouseMove(mx, my);
}

void OEngine::Close(int result) {
  delete backBuffer;
  backBuffer = nullptr;
  drawnBuffer = nullptr;
  if (!parent || !currentRef) return;
  // Cleared before the parent hears of it: the parent may show this screen again from there.
  OEngine* opener = parent;
  OEngine** ref = currentRef;
  parent = nullptr;
  currentRef = nullptr;
  skipNextRender = 1;
  *ref = opener;
  opener->RedrawAll();
  int mx = 0, my = 0;
  if (window) window->GetMousePos(mx, my);
  opener->OnMouseMove(mx, my);
  opener->OnChildClosed(this, result);
}
