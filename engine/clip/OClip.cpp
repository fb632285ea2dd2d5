// Clips: frames, sequences, frame actions and timing, sharing copies, and the clip file reader.
// The reader treats every clip file as outside input: each size, count and index is checked
// before it drives an allocation, a read or a copy.
#include "engine/clip/OClip.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/bitmap/OBitmap.h"
#include "engine/bitmap/Jpeg.h"
#include "engine/core/DataFiles.h"
#include "engine/crypto/Des.h"
#include "engine/crypto/Keys.h"

namespace {

constexpr char kSignature[12] = {'k', 'e', 'l', 'v', 'a', 'r', 'i', 's', ' ', 'c', 'l', 'p'};
constexpr int kMaxPictures = 1000;
// A side far above any picture of the program (the largest is 800 x 600), small enough that a
// damaged size field can never make a product overflow; the pixels themselves stay near ours.
constexpr int kMaxSide = 8192;
constexpr int64_t kMaxPixels = kMaxFilePicturePixels;
// The largest clip of the program is one 800 x 600 picture in a file under half a megabyte. A
// file may hold far more than that, but not more pixels than a few pictures of the largest size
// in all (kMaxClipFilePixels), nor more bytes than such pictures and their alpha maps raw come
// near: anything beyond is refused before it is read or deciphered.
constexpr int64_t kMaxFileBytes = int64_t(16) << 20;
constexpr int64_t kMaxFilePixels = kMaxClipFilePixels;
// The program's clips have at most six sequences (the bridges, one per colour) and thirteen frames
// in all; each sequence and frame is an object in every copy of the clip, one copy per ball. A
// file may have ten times as many sequences and a frame for each picture it may hold, no more.
constexpr int kMaxSequences = 64;
constexpr int kMaxFrames = kMaxPictures;

// Reads little-endian fields from an open file and remembers how many bytes are left, so that
// no length taken from the file is trusted beyond what the file holds.
class FileReader {
 public:
  explicit FileReader(FILE* f) : file(f) {
    if (std::fseek(file, 0, SEEK_END) == 0) {
      long size = std::ftell(file);
      if (size > 0) remaining = this->size = size;
    }
    std::fseek(file, 0, SEEK_SET);
  }
  // The file's whole length, as it was when opened.
  int64_t Size() const { return size; }
  ~FileReader() { std::fclose(file); }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool Bytes(void* out, int64_t count) {
    if (count < 0 || count > remaining) return false;
    if (count == 0) return true;
    if (std::fread(out, 1, size_t(count), file) != size_t(count)) return false;
    remaining -= count;
    return true;
  }
  bool Int(int32_t& out) {
    unsigned char b[4];
    if (!Bytes(b, 4)) return false;
    out = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
  }
  int64_t Remaining() const { return remaining; }

 private:
  FILE* file;
  int64_t remaining = 0;
  int64_t size = 0;
};

bool IsJpegType(int type) { return type == 10 || type == 26; }
bool HasAlphaMap(int type) { return type == 4 || type == 5 || type == 6 || type == 26; }

bool ReadRawPixels(FileReader& in, OBitmap* picture, int width, int height) {
  unsigned char* bottom = picture->Pixels();
  if (!bottom) return false;
  const int rowBytes = width * 3;
  const int stride = picture->Stride();
  for (int r = 0; r < height; ++r) {
    if (!in.Bytes(bottom + int64_t(height - 1 - r) * stride, rowBytes)) return false;
  }
  picture->Changed();
  return true;
}

// The map is kept bottom-up like the pixels, with width + 1 spare bytes of 255 after it that the
// sub-pixel blit may sample.
bool ReadAlphaMap(FileReader& in, OBitmap* picture, int width, int height) {
  const int64_t size = int64_t(width) * height;
  if (size > in.Remaining()) return false;
  std::unique_ptr<unsigned char[]> alpha(new unsigned char[size + width + 1]);
  std::memset(alpha.get(), 255, size_t(size + width + 1));
  for (int r = 0; r < height; ++r) {
    if (!in.Bytes(alpha.get() + int64_t(height - 1 - r) * width, width)) return false;
  }
  picture->FreeAlpha();
  picture->data->alpha = alpha.release();
  picture->Changed();
  return true;
}

// cap (when given) gets the JPEG cap that refused the picture, in words; scanBudget is what the
// scans of the file's pictures may still cost, and gets what they leave.
bool ReadJpegPicture(FileReader& in, OBitmap* picture, std::string* cap, long long* scanBudget) {
  int32_t plainLength = 0, storedLength = 0;
  if (!in.Int(plainLength) || !in.Int(storedLength)) return false;
  // The ciphertext is always longer than the text it holds; anything else is damage.
  if (storedLength < 8 || storedLength > in.Remaining()) return false;
  if (plainLength < 1 || plainLength > storedLength) return false;
  std::vector<unsigned char> stored(static_cast<size_t>(storedLength));
  if (!in.Bytes(stored.data(), storedLength)) return false;
  std::vector<unsigned char> plain(size_t(storedLength) + 10);
  const int length = vortaline::DesCbcDecrypt(0, stored.data(), storedLength, plain.data(), int(plain.size()),
                                   vortaline::kClipPictureKey, vortaline::kClipPictureKeyLength);
  if (length == 0 || length != plainLength) return false;
  return LoadJpegMemory(picture, plain.data(), length, nullptr, cap, scanBudget);
}

}  // namespace

OClip::OClip(DibSection* sharedAtlas) {
  Reset();
  atlas = sharedAtlas;
}

OClip::OClip(const OClip& source, int extra) {
  Reset();
  CopyFrom(&source, extra);
}

OClip::~OClip() { Clear(); }

void OClip::Reset() {
  width = height = 0;
  x = y = z = 0;
  velocityX = velocityY = velocityZ = 0;
  level = -1;
  frameIndex = frameCount = sequenceIndex = sequenceCount = 0;
  visible = 1;
  stopped = 0;
  moving = 1;
  subPixel = 0;
  parent = nullptr;
  forceRedraw = 0;
  lifeTime = -1;
  removeOutsideBounds = 0;
  boundsLeft = boundsRight = boundsTop = boundsBottom = -1;
  frameDelay = 100;
  lastX = lastY = lastW = lastH = newX = newY = newW = newH = lastLevel = lastFrameId = 0;
  wasVisible = 0;
  elapsed = 0;
  finishNotified = 0;
  layers.push_back(nullptr);
}

void OClip::Clear() {
  while (!sequences.empty()) {
    delete sequences.back();
    sequences.pop_back();
  }
  while (!frames.empty()) {
    delete frames.back();
    frames.pop_back();
  }
  layers.clear();
}

OClip* OClip::AddSequence() {
  if (!frames.empty()) {
    Clear();
    Reset();
  }
  OClip* sequence = new OClip(atlas);
  sequence->parent = this;
  sequences.push_back(sequence);
  sequenceCount = int(sequences.size());
  return sequence;
}

void OClip::AddFrame(OBitmap* picture) {
  if (!sequences.empty()) {
    Clear();
    Reset();
  }
  if (!picture) return;
  if (picture->Width() > width) width = picture->Width();
  if (picture->Height() > height) height = picture->Height();
  frames.push_back(picture);
  frameCount = int(frames.size());
  SetLayerZero(frames[0]);
  if (parent) {
    if (width > parent->width) parent->width = width;
    if (height > parent->height) parent->height = height;
    parent->SetLayerZero(frames[0]);
  }
}

void OClip::SetFrameAction(int action, int param1, int param2, int frame, int sequence) {
  if (frames.empty()) {
    if (sequences.empty()) return;  // nothing to hold the action
    if (sequence < 0 || sequence >= int(sequences.size())) sequence = 0;
    sequences[sequence]->SetFrameAction(action, param1, param2, frame, -1);
    return;
  }
  if (frame < 0 || frame >= int(frames.size())) frame = int(frames.size()) - 1;
  frames[frame]->action = action;
  frames[frame]->actionParam1 = param1;
  frames[frame]->actionParam2 = param2;
}

void OClip::SetFrame(int frame, int sequence) {
  if (!frames.empty() || sequences.empty()) {
    // A leaf; one whose sequence came without frames shows nothing rather than reading past.
    elapsed = 0;
    if (frame < 0 || frame >= frameCount || frame >= int(frames.size())) frame = 0;
    frameIndex = frame;
    OnFrameChanged();
    OBitmap* shown = frames.empty() ? nullptr : frames[frame];
    SetLayerZero(shown);
    if (parent) {
      parent->SetLayerZero(shown);
      parent->OnFrameChanged();
    }
    return;
  }
  if (sequence != -1) sequenceIndex = (sequence < 0 || sequence >= int(sequences.size())) ? 0 : sequence;
  if (sequenceIndex < 0 || sequenceIndex >= int(sequences.size())) sequenceIndex = 0;
  OClip* active = sequences[sequenceIndex];
  frameCount = active->frameCount;
  active->SetFrame(frame, -1);
  frameIndex = active->frameIndex;
  OnFrameChanged();
}

void OClip::SetColourKey(int key) {
  for (OBitmap* frame : frames) frame->SetColourKey(key);
  for (OClip* sequence : sequences) sequence->SetColourKey(key);
}

void OClip::SetLevel(int newLevel) {
  level = newLevel;
  for (OBitmap* frame : frames) frame->level = newLevel;
  for (OClip* sequence : sequences) sequence->SetLevel(newLevel);
}

void OClip::AddPath(const std::deque<PointSpeed>& points, bool replace) {
  if (replace) path.clear();
  path.insert(path.end(), points.begin(), points.end());
}

void OClip::SetLayerZero(OBitmap* picture) {
  // Clear empties the layers; whoever adds a frame after it still gets a layer 0.
  if (layers.empty()) layers.push_back(nullptr);
  layers[0] = picture;
}

void OClip::NotifyFinished() {
  if (finishNotified) return;
  finishNotified = 1;
  OnFinished();
}

void OClip::Finish() {
  lifeTime = 0;
  NotifyFinished();
}

void OClip::Update(unsigned elapsedMs) {
  // A clip given a new life may finish, and be told so, again.
  if (lifeTime != 0) finishNotified = 0;
  if (lifeTime > 0) lifeTime = elapsedMs >= unsigned(lifeTime) ? 0 : lifeTime - int(elapsedMs);
  if (frames.empty()) {
    if (!sequences.empty()) {
      int active = (sequenceIndex >= 0 && sequenceIndex < int(sequences.size())) ? sequenceIndex : 0;
      sequences[active]->Update(elapsedMs);
    }
    return;
  }
  if (removeOutsideBounds &&
      (boundsLeft > x || boundsTop > y || boundsRight < x + width || boundsBottom < y + height)) {
    Finish();
  }
  // Clamp before adding so a huge tick cannot overflow the accumulator.
  elapsed += elapsedMs > unsigned(frameDelay) ? frameDelay : int(elapsedMs);
  if (elapsed < frameDelay) return;
  if (parent) stopped = parent->stopped;
  RunFrameAction();
  if (parent) parent->stopped = stopped;
  elapsed = 0;
}

void OClip::RunFrameAction() {
  if (frameIndex < 0 || frameIndex >= int(frames.size())) return;
  const OBitmap* frame = frames[frameIndex];
  const int param1 = frame->actionParam1;
  const int param2 = frame->actionParam2;
  auto advance = [this] {
    if (stopped || frameCount < 2) return;
    SetFrame(frameIndex + 1 >= frameCount ? 0 : frameIndex + 1);
  };
  switch (frame->action) {
    case FrameAdvance:
      advance();
      break;
    case FrameStop:
      stopped = 1;
      break;
    case FrameFinish:
      (parent ? parent : this)->Finish();
      break;
    case FrameJump:
      if (stopped) break;
      if (!parent || param2 == -1) SetFrame(param1, -1);
      else parent->SetFrame(param1, param2);
      break;
    case FrameJumpStop:
      if (!parent || param2 == 1000) SetFrame(param1, -1);
      else parent->SetFrame(param1, param2);
      stopped = 1;
      break;
    case FrameEvent:
      (parent ? parent : this)->OnFrameEvent(param1, param2);
      advance();
      break;
    default:
      break;
  }
}

void OClip::CopyFrom(const OClip* source, int extra) {
  if (!source || source == this) return;
  if (!source->frames.empty() && !source->sequences.empty()) return;
  Clear();
  Reset();
  width = source->width;
  height = source->height;
  for (const OBitmap* frame : source->frames) {
    OBitmap* copy = new OBitmap(*frame);
    copy->action = frame->action;
    copy->actionParam1 = frame->actionParam1;
    copy->actionParam2 = frame->actionParam2;
    copy->offsetX = frame->offsetX;
    copy->offsetY = frame->offsetY;
    copy->colourKey = frame->colourKey;
    copy->level = frame->level;
    frames.push_back(copy);
  }
  frameCount = int(frames.size());
  if (!frames.empty()) SetLayerZero(frames[0]);
  for (const OClip* sequence : source->sequences) {
    OClip* copy = new OClip(*sequence, extra);
    copy->parent = this;
    sequences.push_back(copy);
  }
  sequenceCount = int(sequences.size());
  if (frames.empty() && !sequences.empty()) {
    frameCount = sequences[0]->frameCount;
    if (frameCount != 0 && !sequences[0]->frames.empty()) SetLayerZero(sequences[0]->frames[0]);
  }
}

bool OClip::Load(const char* fileName) {
  Clear();
  Reset();
  // Whatever section the clip used went with its pictures.
  atlas = nullptr;
  std::string path;
  FILE* f = fileName ? vortaline::OpenDataFile(fileName, "rb", &path) : nullptr;
  if (!f) return false;
  FileReader in(f);
  // A file refused at a cap is named with it: damage is silent, a cap says what it stopped.
  auto refuse = [&path](const std::string& cap) {
    vortaline::TellRefused(path, cap);
    return false;
  };
  auto size = [](int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); };
  if (in.Size() > kMaxFileBytes) return refuse("over 16 MiB, the most a clip file may be");

  char signature[12];
  int32_t pictureCount = 0, sequenceTotal = 0, atlasSize = 0, reserved = 0;
  if (!in.Bytes(signature, 12) || !in.Int(pictureCount) || !in.Int(sequenceTotal) || !in.Int(atlasSize) ||
      !in.Int(reserved))
    return false;
  if (std::memcmp(signature, kSignature, 12) != 0) return false;
  if (pictureCount > kMaxPictures)
    return refuse(std::to_string(pictureCount) + " pictures, over the " + std::to_string(kMaxPictures) +
                  " a clip file may hold");
  if (sequenceTotal > kMaxSequences)
    return refuse(std::to_string(sequenceTotal) + " sequences, over the " + std::to_string(kMaxSequences) +
                  " a clip file may hold");

  // Pictures not yet handed to a frame stay owned here and go with the table on any return.
  std::vector<std::unique_ptr<OBitmap>> pictures;
  std::vector<char> used;
  DibSection* section = nullptr;
  const uint32_t atlasField = uint32_t(atlasSize);
  if (atlasField != 0) {
    const int atlasWidth = int(atlasField >> 16), atlasHeight = int(atlasField & 0xFFFF);
    if (atlasWidth < 1 || atlasHeight < 1) return false;
    // The file's pictures stand in it side by side: it holds no more than they may.
    if (int64_t(atlasWidth) * atlasHeight > kMaxFilePixels)
      return refuse("a section for its pictures of " + size(atlasWidth, atlasHeight) + " pixels, over the " +
                    std::to_string(kMaxFilePixels) + " a clip file may hold");
    section = new DibSection();
    if (!section->Create(atlasWidth, atlasHeight)) {
      delete section;
      return false;
    }
    // The load holds a use of its own, so a JPEG picture that leaves the section for pixels of its
    // own cannot take the section down while more pictures are still to be placed in it.
    ++section->users;
    atlas = section;
  }
  // Drops the load's use; a section nobody was placed in is freed here, and the clip forgets it
  // so the field never outlives the section.
  struct SectionGuard {
    OClip* clip;
    DibSection* section;
    ~SectionGuard() {
      if (!section) return;
      if (--section->users <= 0) {
        if (clip->atlas == section) clip->atlas = nullptr;
        delete section;
      }
    }
  } guard{this, section};

  int64_t filePixels = 0;
  // The scans of all the file's JPEG pictures share the budget of one picture file: a file of
  // many pictures costs no more to decode than one.
  long long scanBudget = kMaxJpegScanCost;
  for (int i = 0; i < pictureCount; ++i) {
    int32_t pictureWidth = 0, pictureHeight = 0, type = 0;
    if (!in.Int(pictureWidth) || !in.Int(pictureHeight) || !in.Int(type)) return false;
    if (pictureWidth < 1 || pictureHeight < 1) return false;
    if (pictureWidth > kMaxSide || pictureHeight > kMaxSide)
      return refuse("a picture of " + size(pictureWidth, pictureHeight) + " pixels, over the " +
                    std::to_string(kMaxSide) + " a side may have");
    if (int64_t(pictureWidth) * pictureHeight > kMaxPixels)
      return refuse("a picture of " + size(pictureWidth, pictureHeight) + " pixels, over the " +
                    std::to_string(kMaxPixels) + " a picture may have");
    filePixels += int64_t(pictureWidth) * pictureHeight;
    auto tooManyPixels = [&] {
      return refuse("pictures of " + std::to_string(filePixels) + " pixels by picture " + std::to_string(i + 1) +
                    ", over the " + std::to_string(kMaxFilePixels) + " a clip file may hold in all");
    };
    if (filePixels > kMaxFilePixels) return tooManyPixels();
    if (!IsJpegType(type) && int64_t(pictureWidth) * pictureHeight * 3 > in.Remaining()) return false;
    if (section && (section->nextX + int64_t(pictureWidth) > section->width || pictureHeight > section->height))
      return false;
    std::unique_ptr<OBitmap> picture(new OBitmap(pictureWidth, pictureHeight, section));
    if (picture->failed || !picture->Pixels()) return false;
    if (IsJpegType(type)) {
      std::string cap;
      if (!ReadJpegPicture(in, picture.get(), &cap, &scanBudget)) {
        if (scanBudget < 0)
          return refuse("JPEG pictures whose scans cost more than " + std::to_string(kMaxJpegScanCost) +
                        " coefficients by picture " + std::to_string(i + 1) +
                        ", the most a clip file's may cost in all");
        return cap.empty() ? false : refuse(cap);
      }
      // A JPEG of another size than its header's counts at the size it came out.
      filePixels += int64_t(picture->Width()) * picture->Height() - int64_t(pictureWidth) * pictureHeight;
      if (filePixels > kMaxFilePixels) return tooManyPixels();
    } else if (!ReadRawPixels(in, picture.get(), pictureWidth, pictureHeight)) {
      return false;
    }
    if (HasAlphaMap(type)) {
      // The map has the header's size; a JPEG that came out another size has no place for it.
      if (picture->Width() != pictureWidth || picture->Height() != pictureHeight) return false;
      if (!ReadAlphaMap(in, picture.get(), pictureWidth, pictureHeight)) return false;
    }
    pictures.push_back(std::move(picture));
    used.push_back(0);
  }
  const int loaded = int(pictures.size());
  // The picture a later frame shares: the one the first frame using it took over.
  std::vector<OBitmap*> shared(pictures.size(), nullptr);

  if (sequenceTotal == 0) {
    for (auto& picture : pictures) {
      OBitmap* frame = picture.release();
      frame->SetColourKey(-1);
      AddFrame(frame);
      SetFrameAction(FrameAdvance, 0, 0, frameCount - 1, -1);
    }
    return true;
  }
  int frameTotal = 0;
  for (int s = 0; s < sequenceTotal; ++s) {
    int32_t count = 0;
    if (!in.Int(count)) return false;
    if (count > kMaxFrames - frameTotal)
      return refuse("over " + std::to_string(kMaxFrames) + " frames, the most a clip file may hold");
    if (count > 0) frameTotal += count;
    OClip* target = sequenceTotal == 1 ? this : AddSequence();
    for (int f = 0; f < count; ++f) {
      int32_t record[7];
      for (int32_t& field : record)
        if (!in.Int(field)) return false;
      const int32_t index = record[2];
      if (index < 0 || index >= loaded) return false;
      OBitmap* frame;
      if (!used[index]) {
        used[index] = 1;
        frame = pictures[index].release();
        shared[index] = frame;
      } else {
        frame = new OBitmap(*shared[index]);
      }
      frame->offsetX = record[0];
      frame->offsetY = record[1];
      frame->SetColourKey(record[3] > 0xFFFFFF ? -1 : record[3]);
      target->AddFrame(frame);
      target->SetFrameAction(record[4], record[5], record[6], f, -1);
    }
  }
  return true;
}
