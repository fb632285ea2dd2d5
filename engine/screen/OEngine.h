// Base of every screen: owns its clips, moves and animates them each tick, redraws its back buffer,
// routes input to its controls, and opens and closes over other screens (Show / Close).
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/clip/OClip.h"
#include "engine/core/Rect.h"

class OBitmap;
class OClipControl;
class OWindow;

enum RenderMode {
  RenderModeFull = 1,
  RenderModeMoved = 2,  // reserved; draws nothing
  RenderModeDirty = 3,
};

class OEngine {
 public:
  OEngine(OWindow* window, int x, int y, int width, int height);
  OEngine(const OEngine&) = delete;
  OEngine& operator=(const OEngine&) = delete;

  virtual ~OEngine();
  // Empties controls, then clips, deleting every clip when asked.
  virtual void RemoveAllClips(bool deleteClips);
  // A clip that is deleted also leaves controls, so no control pointer outlives its clip.
  virtual void RemoveClip(OClip* clip, bool deleteClip);
  virtual void RemoveControl(OClip* clip, bool deleteClip);
  // Drops (and deletes when asked) every clip whose lifeTime is 0; no notification.
  virtual void PurgeFinishedClips(bool deleteClips);
  // Takes ownership; a null clip or one without frames and sequences is ignored (the caller keeps it).
  virtual void AddClip(OClip* clip);
  virtual void AddControl(OClipControl* control);
  // The frame step: move, update, expire, draw. The clip hooks below run in the middle of the
  // clip scan: an override must not delete or remove clips there; it ends a clip by setting its
  // lifeTime to 0, and the step removes it.
  virtual void OnTick(int elapsedMs);
  // Mouse positions are window client coordinates. Where controls overlap, the point goes to one:
  // the control holding the press when the point is on it, else the last in the list that takes
  // it; each returns that control, and the others are told the pointer is off them.
  virtual OClipControl* OnMouseMove(int x, int y);
  virtual int Reserved1() { return 0; }
  virtual int Reserved2() { return 0; }
  virtual OClipControl* OnMouseDown(int x, int y);
  // A press and a release on the same control make its OnCommand; a press arms only its control.
  virtual OClipControl* OnMouseUp(int x, int y);
  // Tab moves the focus, Ctrl+V / Shift+Insert / Shift+keypad 0 paste, other keys go to the focus.
  virtual int OnKeyDown(int virtualKey, int modifiers);
  virtual int OnKeyUp() { return 0; }
  virtual void OnCommand(OClipControl* /*control*/) {}
  virtual void OnChar(int ch, int modifiers);
  virtual void OnChildClosed(OEngine* /*child*/, int /*result*/) {}
  virtual void OnClipFinished(OClip* /*clip*/) {}
  virtual void OnClipWayPoint(OClip* /*clip*/, PointSpeed /*point*/) {}
  virtual void OnClipPathEnd(OClip* /*clip*/, PointSpeed /*point*/) {}
  // Makes this screen current over *current, which is frozen until this one closes. Showing a
  // screen that is already current or under the current one is refused.
  virtual void Show(OEngine** current);
  // Hands the current screen back to the parent, which then gets OnChildClosed(this, result).
  virtual void Close(int result);
  // Shows every control as with the pointer off it, and draws what that changed: a screen under a
  // dialog takes no input, so none of its controls may look as if it would.
  void PutOutHover();

  int SetViewport(int x, int y, int width, int height);
  // Redraws the whole back buffer and presents all of it.
  void RedrawAll();
  // The render of full-redraw mode: the same pixels as RedrawAll, but only the areas whose clips
  // changed since the last drawing are redrawn and presented; nothing at all when none did.
  void RedrawChanged();
  // Fills target with the background and draws every visible clip whole, in list order: what a
  // full redraw puts in the back buffer, without presenting or recording anything.
  void DrawAllInto(OBitmap& target) const;
  void CollectDirtyRects(OClip* clip);
  void RedrawDirty();
  void AddClipDirtyRect(OClip* clip);
  // Stable: greater z first (drawn first, underneath); equal depths keep their order.
  void SortClips();
  void SetClipVisible(OClip* clip, bool visible);
  // Redraws every screen under this one, the bottom-most first.
  void RepaintParents();
  static int Sign(double value);
  static bool CompareClipDepth(const OClip* a, const OClip* b) { return a->z > b->z; }

  OWindow* window = nullptr;
  std::vector<RECT> dirtyRects;
  std::vector<OClip*> clips;
  std::vector<OClipControl*> controls;
  int renderMode = RenderModeFull;
  int backgroundColour = 0;
  int width = 0, height = 0;
  int originX = 0, originY = 0;
  unsigned char presentToWindow = 1;
  unsigned char mouseButtonDown = 0;
  OBitmap* backBuffer = nullptr;
  OEngine* parent = nullptr;
  unsigned char skipNextRender = 0;
  OEngine** currentRef = nullptr;

 private:
  // The control the press went to while the button is down (a press arms only that one), or null.
  OClipControl* PressHolder() const;
  void MoveClip(OClip* clip, double factor);
  void MoveClipFor(OClip* clip, double factor);
  void DropControl(OClip* clip);
  void AddDirtyRect(RECT rect);
  void DrawClipInRect(OClip* clip, const RECT& area);

  // What the back buffer shows of one visible clip: its box and a digest of everything that
  // decides its pixels (layers, their pictures and the pictures' change counts, places, levels
  // and keys).
  struct DrawnClip {
    const OClip* clip;
    RECT box;
    uint64_t look;
  };
  static DrawnClip Describe(const OClip* clip);
  void RememberDrawn();
  std::vector<DrawnClip> drawn;  // visible clips in list order, as last drawn
  // Scratch lists of RedrawChanged, kept so a tick allocates nothing.
  std::vector<DrawnClip> fresh;
  std::vector<std::pair<const OClip*, std::size_t>> byClip;
  std::vector<char> seen;
  const OBitmap* drawnBuffer = nullptr;  // the back buffer they were drawn into (null: unknown)
  int drawnBackground = 0;
  // Milliseconds of the ticks so far that made no whole frame interval of movement yet.
  int moveLeftoverMs = 0;
};

// The screen that gets the ticks and the input; set by the main window and by Show / Close.
extern OEngine* currentScreen;
