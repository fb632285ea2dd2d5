// Watches a real (virtual) X screen for the window tests, fast enough to see a picture that
// stands for one 20 ms frame: the screen is grabbed through shared memory about a thousand times
// a second, and every picture that differs from the one before is judged against the two the
// screen may show, the one before a change (FROM) and the one after it (TO).
//
//   screen_watch watch SECONDS FROM TO [--first F.ppm] [--last L.ppm] [--wrong PREFIX]
//   screen_watch first COLOUR RECT REF.ppm [--wrong PREFIX]
//   screen_watch check RECT REF.ppm [REFRECT]
//   screen_watch grab OUT.ppm
//   screen_watch expose
//
// A rectangle is WxH+X+Y in screen pixels. A picture shows a state when every pixel outside the
// state's rectangle is black (the bare desktop, or the bands beside a full-screen picture) and
// the rectangle resembles the state's reference: for FROM the first picture grabbed, for TO the
// last (watch), or REF (check; with REFRECT, REF's REFRECT area scaled over RECT). `watch` prints
// "watching" once it has its first picture, so the caller acts only then; it ends with 0 when
// every changed picture showed FROM or TO and both were seen. `grab` keeps one picture of the
// screen for a later check. `expose` covers the screen with a window of its own and takes it
// away again, so every window below has to repaint.
//
// `first` watches a window appear on a desktop that is not black: it gives the root the colour
// COLOUR (RRGGBB), waits until the screen shows only that, and prints "watching". It ends with 0
// when every changed picture until the window's own picture was the bare desktop, or RECT like
// that picture with the desktop bare around it. Where REF (RECT's size) is, the watch ends once
// RECT resembles it; where it is not, the window's picture is the last one it shows alone, before
// anything shows beside it (the intro's hand-over), and is kept there for later starts.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

bool ParseRect(const char* text, Rect& rect) {
  char tail = 0;
  return std::sscanf(text, "%dx%d+%d+%d%c", &rect.w, &rect.h, &rect.x, &rect.y, &tail) == 4 && rect.w > 0 &&
         rect.h > 0;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A channel that moved by more than this is a different pixel, not a rounding or dither.
constexpr int kChannelSlack = 48;
// A rectangle resembles its reference when at most this share of its pixels differ. The intro's
// spinning balls change about a tenth of its face between frames, a hover look less; a window at
// the wrong place or with an unpainted part differs over half its face or more.
constexpr double kResemblance = 0.25;

bool Differs(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > kChannelSlack)
      return true;
  }
  return false;
}

struct Verdict {
  long outside = 0;  // pixels outside the rectangle that are not black
  int outsideX = 0, outsideY = 0;
  uint32_t outsideColour = 0;
  double differing = 0;  // share of the rectangle unlike the reference
  bool Shows() const { return outside == 0 && differing <= kResemblance; }
  std::string Say() const {
    char text[160];
    if (outside)
      std::snprintf(text, sizeof text, "%ld pixels outside it not black (first %06x at %d,%d)", outside,
                    outsideColour, outsideX, outsideY);
    else
      std::snprintf(text, sizeof text, "%.0f%% of it unlike its reference", differing * 100);
    return text;
  }
};

long CountOutside(const Picture& picture, const Rect& rect, Verdict& verdict) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (rect.Contains(x, y) || picture.At(x, y) == 0) continue;
      if (verdict.outside++ == 0) {
        verdict.outsideX = x;
        verdict.outsideY = y;
        verdict.outsideColour = picture.At(x, y);
      }
    }
  }
  return verdict.outside;
}

double Unlike(const Picture& picture, const Picture& reference, const Rect& rect) {
  long differing = 0, total = 0;
  for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.h, picture.height); ++y) {
    for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.w, picture.width); ++x) {
      ++total;
      if (Differs(picture.At(x, y), reference.At(x, y))) ++differing;
    }
  }
  return total ? static_cast<double>(differing) / total : 1.0;
}

Verdict Judge(const Picture& picture, const Picture& reference, const Rect& rect) {
  Verdict verdict;
  if (CountOutside(picture, rect, verdict) == 0) verdict.differing = Unlike(picture, reference, rect);
  return verdict;
}

bool WritePpm(const Picture& picture, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
  std::vector<unsigned char> row(static_cast<size_t>(picture.width) * 3);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t p = picture.At(x, y);
      row[static_cast<size_t>(x) * 3] = (p >> 16) & 255;
      row[static_cast<size_t>(x) * 3 + 1] = (p >> 8) & 255;
      row[static_cast<size_t>(x) * 3 + 2] = p & 255;
    }
    std::fwrite(row.data(), 1, row.size(), file);
  }
  return std::fclose(file) == 0;
}

bool ReadPpm(const std::string& path, Picture& picture) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  int maximum = 0;
  const bool header = std::fscanf(file, "P6 %d %d %d", &picture.width, &picture.height, &maximum) == 3 &&
                      std::fgetc(file) != EOF && maximum == 255 && picture.width > 0 && picture.height > 0 &&
                      picture.width <= 16384 && picture.height <= 16384;
  std::vector<unsigned char> bytes;
  if (header) {
    bytes.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
  }
  std::fclose(file);
  if (bytes.empty()) return false;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<uint32_t>(bytes[i * 3] << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2]);
  return true;
}

// The root window's picture through one shared-memory image.
class Grabber {
 public:
  bool Open(std::string& why) {
    display = XOpenDisplay(nullptr);
    if (!display) return why = "cannot open the X display", false;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(display, &major, &minor, &pixmaps)) return why = "the X server has no MIT-SHM", false;
    const int screen = DefaultScreen(display);
    width = DisplayWidth(display, screen);
    height = DisplayHeight(display, screen);
    image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                            nullptr, &segment, width, height);
    if (!image || image->bits_per_pixel != 32) return why = "the screen is not 32 bits a pixel", false;
    segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (segment.shmid < 0) return why = "no shared memory segment", false;
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    attached = segment.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &segment);
    // Marked for removal at once: it goes when both sides detach, however this program ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) return why = "the X server cannot attach the shared memory", false;
    return true;
  }

  ~Grabber() {
    if (attached) {
      XShmDetach(display, &segment);
      shmdt(segment.shmaddr);
    }
    if (image) {
      image->data = nullptr;
      XDestroyImage(image);
    }
    if (display) XCloseDisplay(display);
  }

  bool Grab() { return XShmGetImage(display, DefaultRootWindow(display), image, 0, 0, AllPlanes); }

  // Whether the grabbed picture differs from `into`; copies it there when it does.
  bool TakeIfChanged(Picture& into) const {
    into.width = width;
    into.height = height;
    into.pixels.resize(static_cast<size_t>(width) * height);
    bool changed = false;
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
      uint32_t* out = &into.pixels[static_cast<size_t>(y) * width];
      for (int x = 0; x < width; ++x) {
        const uint32_t p = row[x] & 0xFFFFFF;
        if (p != out[x]) {
          out[x] = p;
          changed = true;
        }
      }
    }
    return changed;
  }

  Display* display = nullptr;
  int width = 0, height = 0;

 private:
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool attached = false;
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "screen_watch: %s\n", why.c_str());
  return 2;
}

struct Kept {
  double ms = 0;
  Picture picture;
};

int Watch(int argc, char** argv) {
  Rect from, to;
  if (argc < 5 || !ParseRect(argv[3], from) || !ParseRect(argv[4], to)) return Fail("watch SECONDS FROM TO");
  const double seconds = std::atof(argv[2]);
  std::string first, last, wrong;
  for (int i = 5; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    (option == "--first" ? first : option == "--last" ? last : wrong) = argv[i + 1];
  }
  Grabber grabber;
  std::string why;
  if (!grabber.Open(why)) return Fail(why);
  Picture current, reference;
  if (!grabber.Grab()) return Fail("the first grab failed");
  grabber.TakeIfChanged(reference);
  current = reference;
  std::printf("watching\n");
  std::fflush(stdout);
  // Pictures that do not show FROM wait for the last picture, TO's reference; a hand-over makes a
  // few, a screen that never settles many, and past this many the watch is judged a failure.
  constexpr size_t kMaxKept = 200;
  std::vector<Kept> kept;
  long grabs = 1, changes = 0, fromPictures = 1;
  bool tooMany = false;
  Verdict firstWrongFrom;
  const auto start = Clock::now();
  double elapsed = 0;
  while ((elapsed = std::chrono::duration<double>(Clock::now() - start).count()) < seconds) {
    if (!grabber.Grab()) return Fail("a grab failed");
    ++grabs;
    if (!grabber.TakeIfChanged(current)) continue;
    ++changes;
    const Verdict verdict = Judge(current, reference, from);
    if (verdict.Shows()) {
      ++fromPictures;
      continue;
    }
    if (kept.size() == kMaxKept) {
      tooMany = true;
      continue;
    }
    kept.push_back(Kept{elapsed * 1000, current});
  }
  const Picture& final = current;
  long toPictures = 0, wrongPictures = 0;
  for (const Kept& k : kept) {
    const Verdict asTo = Judge(k.picture, final, to);
    if (asTo.Shows()) {
      ++toPictures;
      continue;
    }
    const Verdict asFrom = Judge(k.picture, reference, from);
    if (++wrongPictures <= 5)
      std::printf("wrong picture at %.0f ms: as FROM %s; as TO %s\n", k.ms, asFrom.Say().c_str(), asTo.Say().c_str());
    if (wrongPictures <= 5 && !wrong.empty()) WritePpm(k.picture, wrong + std::to_string(wrongPictures) + ".ppm");
  }
  if (!first.empty()) WritePpm(reference, first);
  if (!last.empty()) WritePpm(final, last);
  std::printf("%ld grabs in %.2f s (%.0f a second), %ld changed pictures: %ld FROM, %ld TO, %ld wrong\n", grabs,
              elapsed, grabs / elapsed, changes + 1, fromPictures, toPictures, wrongPictures);
  bool good = wrongPictures == 0;
  if (tooMany) {
    std::printf("more than %zu pictures did not show FROM; the screen never settled\n", kMaxKept);
    good = false;
  }
  if (toPictures == 0) {
    const Verdict end = Judge(final, final, to);
    std::printf("the screen never showed TO: %s\n", end.Say().c_str());
    good = false;
  }
  return good ? 0 : 1;
}

// The reference's `from` area shown over `to`, each screen pixel taking the nearest one.
Picture Scaled(const Picture& reference, const Rect& from, const Rect& to) {
  Picture scaled = reference;
  for (int y = std::max(to.y, 0); y < std::min(to.y + to.h, reference.height); ++y) {
    for (int x = std::max(to.x, 0); x < std::min(to.x + to.w, reference.width); ++x) {
      const int sx = from.x + static_cast<int>(static_cast<long>(x - to.x) * from.w / to.w);
      const int sy = from.y + static_cast<int>(static_cast<long>(y - to.y) * from.h / to.h);
      scaled.pixels[static_cast<size_t>(y) * scaled.width + x] =
          sx >= 0 && sy >= 0 && sx < reference.width && sy < reference.height ? reference.At(sx, sy) : 0;
    }
  }
  return scaled;
}

bool GrabOnce(Picture& picture, std::string& why) {
  Grabber grabber;
  if (!grabber.Open(why)) return false;
  if (!grabber.Grab()) return why = "the grab failed", false;
  grabber.TakeIfChanged(picture);
  return true;
}

int Grab(int argc, char** argv) {
  Picture picture;
  std::string why;
  if (argc < 3) return Fail("grab OUT.ppm");
  if (!GrabOnce(picture, why)) return Fail(why);
  return WritePpm(picture, argv[2]) ? 0 : Fail(std::string("cannot write ") + argv[2]);
}

int Check(int argc, char** argv) {
  Rect rect, from;
  Picture reference, picture;
  if (argc < 4 || !ParseRect(argv[2], rect) || (argc > 4 && !ParseRect(argv[4], from)))
    return Fail("check RECT REF.ppm [REFRECT]");
  if (!ReadPpm(argv[3], reference)) return Fail(std::string("cannot read ") + argv[3]);
  std::string why;
  if (!GrabOnce(picture, why)) return Fail(why);
  if (picture.width != reference.width || picture.height != reference.height)
    return Fail("the reference is not of the screen's size");
  if (argc > 4) reference = Scaled(reference, from, rect);
  const Verdict verdict = Judge(picture, reference, rect);
  if (verdict.Shows()) return 0;
  std::printf("the screen does not show %s: %s\n", argv[2], verdict.Say().c_str());
  return 1;
}

int CoverAndUncover() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return Fail("cannot open the X display");
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display, screen);
  const Window cover = XCreateWindow(display, DefaultRootWindow(display), 0, 0, DisplayWidth(display, screen),
                                     DisplayHeight(display, screen), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  usleep(100 * 1000);
  XDestroyWindow(display, cover);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}


// What a changed picture of `first` held: RECT's pixels, and whether all else was the desktop.
struct Appearing {
  double ms = 0;
  Picture rect;
  long outside = 0;  // pixels outside RECT that are not the desktop's colour
};

Picture Crop(const Picture& picture, const Rect& rect) {
  Picture crop;
  crop.width = rect.w;
  crop.height = rect.h;
  crop.pixels.assign(static_cast<size_t>(rect.w) * rect.h, 0);
  for (int y = 0; y < rect.h; ++y)
    for (int x = 0; x < rect.w; ++x)
      if (rect.x + x >= 0 && rect.y + y >= 0 && rect.x + x < picture.width && rect.y + y < picture.height)
        crop.pixels[static_cast<size_t>(y) * rect.w + x] = picture.At(rect.x + x, rect.y + y);
  return crop;
}

int First(int argc, char** argv) {
  Rect rect;
  char* end = nullptr;
  const unsigned long desk = argc >= 5 ? std::strtoul(argv[2], &end, 16) : 0;
  if (argc < 5 || !end || *end || desk > 0xFFFFFF || !ParseRect(argv[3], rect))
    return Fail("first COLOUR RECT REF.ppm [--wrong PREFIX]");
  const std::string referencePath = argv[4];
  const std::string wrong = argc >= 7 && std::string(argv[5]) == "--wrong" ? argv[6] : "";
  Picture given;
  const bool known = access(referencePath.c_str(), F_OK) == 0;
  if (known && (!ReadPpm(referencePath, given) || given.width != rect.w || given.height != rect.h))
    return Fail("cannot read " + referencePath + " as a picture of RECT's size");
  Grabber grabber;
  std::string why;
  if (!grabber.Open(why)) return Fail(why);
  Display* display = grabber.display;
  const Visual* visual = DefaultVisual(display, DefaultScreen(display));
  if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
    return Fail("the screen's pixels are not 0xRRGGBB");
  XSetWindowBackground(display, DefaultRootWindow(display), desk);
  XClearWindow(display, DefaultRootWindow(display));
  XSync(display, False);
  // One bound for each wait, generous for a loaded machine: a start that goes well takes seconds.
  constexpr double kBoundSeconds = 40;
  const auto bare = [desk](const Picture& p) {
    return std::all_of(p.pixels.begin(), p.pixels.end(), [desk](uint32_t px) { return px == desk; });
  };
  Picture current;
  // A window of an earlier start may still be going.
  for (const auto start = Clock::now();;) {
    if (!grabber.Grab()) return Fail("a grab failed");
    grabber.TakeIfChanged(current);
    if (bare(current)) break;
    if (std::chrono::duration<double>(Clock::now() - start).count() > kBoundSeconds)
      return Fail("the screen never showed the bare desktop");
    usleep(1000);
  }
  std::printf("watching\n");
  std::fflush(stdout);
  // A start makes a few pictures before the window's own; one that never settles stops at this.
  constexpr size_t kMaxKept = 100;
  const Rect whole{0, 0, rect.w, rect.h};
  std::vector<Appearing> kept;
  long grabs = 1, changes = 0, barePictures = 0;
  bool ended = false;
  size_t last = kMaxKept;  // the last picture of the window alone, none yet
  double longestGapMs = 0, lastGrab = 0, elapsed = 0;
  const auto start = Clock::now();
  while (!ended && kept.size() < kMaxKept &&
         (elapsed = std::chrono::duration<double>(Clock::now() - start).count()) < kBoundSeconds) {
    if (!grabber.Grab()) return Fail("a grab failed");
    ++grabs;
    longestGapMs = std::max(longestGapMs, (elapsed - lastGrab) * 1000);
    lastGrab = elapsed;
    if (!grabber.TakeIfChanged(current)) continue;
    ++changes;
    if (bare(current)) {
      ++barePictures;
      continue;
    }
    Appearing seen{elapsed * 1000, Crop(current, rect), 0};
    for (int y = 0; y < current.height; ++y)
      for (int x = 0; x < current.width; ++x)
        if (!rect.Contains(x, y) && current.At(x, y) != desk) ++seen.outside;
    // Unknown, the window's picture is the one it shows last alone, before the game moves on (the
    // intro's hand-over); known, the watch ends as it shows.
    if (!known && seen.outside && last != kMaxKept) {
      ended = true;
      break;
    }
    if (known && !seen.outside && Unlike(seen.rect, given, whole) <= kResemblance) ended = true;
    kept.push_back(std::move(seen));
    if (!kept.back().outside) last = kept.size() - 1;
  }
  std::printf("%ld grabs in %.2f s (%.0f a second, at most %.0f ms apart), %ld changed pictures: %ld bare, %zu of "
              "the window\n",
              grabs, elapsed, grabs / std::max(elapsed, 1e-3), longestGapMs, changes, barePictures, kept.size());
  if (!ended) {
    std::printf("the window's picture never stood whole (%zu pictures of it in %.0f s)\n", kept.size(), elapsed);
    return 1;
  }
  const Picture reference = known ? given : kept[last].rect;
  if (!known) {
    // A plain square standing until the hand-over is no picture to judge the others by.
    std::vector<uint32_t> colours = reference.pixels;
    std::sort(colours.begin(), colours.end());
    if (std::unique(colours.begin(), colours.end()) - colours.begin() < 64) {
      std::printf("the window stood as a plain square, not a picture\n");
      return 1;
    }
    if (!WritePpm(reference, referencePath)) return Fail("cannot write " + referencePath);
  }
  long wrongPictures = 0;
  for (const Appearing& k : kept) {
    const double unlike = Unlike(k.rect, reference, whole);
    if (!k.outside && unlike <= kResemblance) continue;
    if (++wrongPictures > 5) continue;
    if (k.outside)
      std::printf("wrong picture at %.0f ms: %ld pixels outside the window's place are not the desktop\n", k.ms,
                  k.outside);
    else
      std::printf("wrong picture at %.0f ms: %.0f%% of the window's place unlike its picture\n", k.ms,
                  unlike * 100);
    if (!wrong.empty()) WritePpm(k.rect, wrong + std::to_string(wrongPictures) + ".ppm");
  }
  std::printf("%ld wrong pictures before the window's own\n", wrongPictures);
  return wrongPictures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "watch") return Watch(argc, argv);
  if (command == "check") return Check(argc, argv);
  if (command == "first") return First(argc, argv);
  if (command == "grab") return Grab(argc, argv);
  if (command == "expose") return CoverAndUncover();
  return Fail("watch SECONDS FROM TO [--first F.ppm] [--last L.ppm] [--wrong PREFIX] | check RECT REF.ppm [REFRECT]"
              " | first COLOUR RECT REF.ppm [--wrong PREFIX] | grab OUT.ppm | expose");
}
