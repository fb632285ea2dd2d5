// The positioned, animated picture every screen is built from: a leaf with frames or a composite
// of sequences, moved by its screen along way-points or by velocity, loaded from clip files.
#pragma once
#include <deque>
#include <vector>

class OBitmap;
class DibSection;

// One way-point of a path: the target position and the distance covered per frame interval.
struct PointSpeed {
  PointSpeed() = default;
  PointSpeed(double px, double py, double pointSpeed) : x(px), y(py), speed(pointSpeed) {}
  double x = 0;
  double y = 0;
  int reserved1 = 0;  // kept for the record's size; nobody reads them
  int reserved2 = 0;
  double speed = 0;
};

// What a frame does when its time is up.
enum FrameAction {
  FrameAdvance = 0,
  FrameStop = 1,
  FrameFinish = 2,
  FrameJump = 3,
  FrameJumpStop = 4,
  FrameEvent = 5,
};

class OClip {
 public:
  explicit OClip(DibSection* atlas = nullptr);
  OClip(const OClip& source, int extra);
  OClip(const OClip&) = delete;
  OClip& operator=(const OClip&) = delete;

  // Deletes the frames and sequences; overlays in layers belong to whoever appended them.
  virtual ~OClip();
  // Reads a clip file (a data path such as "clp/x.clp"); false when it is missing or damaged
  // (more than 64 sequences or 1000 frames counts as damage), the clip then keeps what it
  // received so far.
  virtual bool Load(const char* fileName);
  // Shares every picture of the source (no pixels copied); nothing for a null source or one
  // with both frames and sequences.
  virtual void CopyFrom(const OClip* source, int extra);
  virtual void OnWayPoint(PointSpeed /*point*/) {}
  virtual void OnPathEnd(PointSpeed /*point*/) {}
  virtual void OnFrameEvent(int /*param1*/, int /*param2*/) {}
  virtual void OnFinished() {}
  // Life time, frame timing and frame actions; called once per tick by the screen.
  virtual void Update(unsigned elapsedMs);
  virtual void OnFrameChanged() {}

  void Reset();
  void Clear();
  OClip* AddSequence();
  void AddFrame(OBitmap* picture);
  void SetFrameAction(int action, int param1, int param2, int frameIndex, int sequenceIndex);
  void SetFrame(int frameIndex, int sequenceIndex = -1);
  void SetColourKey(int key);
  void SetLevel(int level);
  void AddPath(const std::deque<PointSpeed>& points, bool replace);

  // Ends the clip's life: lifeTime 0 and OnFinished, the hook called once per life however many
  // times the end is reached (a finish action, leaving the bounds, the screen removing it).
  void Finish();
  void NotifyFinished();

  int width = 0, height = 0;
  double x = 0, y = 0, z = 0;
  double velocityX = 0, velocityY = 0, velocityZ = 0;
  int level = -1;
  int frameIndex = 0;
  int frameCount = 0;
  int sequenceIndex = 0;
  int sequenceCount = 0;
  unsigned char visible = 1;
  unsigned char stopped = 0;
  unsigned char moving = 1;
  unsigned char subPixel = 0;
  std::vector<OBitmap*> frames;
  std::vector<OClip*> sequences;
  OClip* parent = nullptr;
  std::vector<OBitmap*> layers;
  unsigned char forceRedraw = 0;
  int lifeTime = -1;
  unsigned char removeOutsideBounds = 0;
  int boundsLeft = -1, boundsRight = -1, boundsTop = -1, boundsBottom = -1;
  int frameDelay = 100;
  int lastX = 0, lastY = 0, lastW = 0, lastH = 0;
  int newX = 0, newY = 0, newW = 0, newH = 0;
  int lastLevel = 0;
  unsigned char wasVisible = 0;
  int lastFrameId = 0;
  int elapsed = 0;
  std::deque<PointSpeed> path;
  // A reference only: the section belongs to the pictures placed in it.
  DibSection* atlas = nullptr;

 private:
  void RunFrameAction();
  void SetLayerZero(OBitmap* picture);
  unsigned char finishNotified = 0;
};
