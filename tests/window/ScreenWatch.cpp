// Watches a real (virtual) X screen for the window tests, closely enough to see a picture that
// stands for one 20 ms frame: the screen is grabbed through shared memory as fast as the machine
// allows, and every picture that differs from the one before is judged against the two the
// screen may show, the one before a change (FROM) and the one after it (TO).
//
//   screen_watch watch FROM TO [--to REF.ppm REFRECT] [--until FILE] [--least SECONDS]
//                              [--limit SECONDS] [--first F.ppm] [--last L.ppm] [--wrong PREFIX]
//   screen_watch watch SECONDS FROM TO [options]       (the same as --least SECONDS)
//   screen_watch settle [--from F.ppm] [--out O.ppm] [--limit SECONDS]
//   screen_watch check RECT REF.ppm [REFRECT] [--limit SECONDS]
//   screen_watch first COLOUR RECT REF.ppm [--wrong PREFIX] [--limit SECONDS]
//   screen_watch grab OUT.ppm
//   screen_watch expose
//   screen_watch desk COLOUR
//
// A rectangle is WxH+X+Y in screen pixels, black beside it (a bare black desktop, or the bands
// beside a full-screen picture), or WxH+X+Y/RRGGBB with that colour beside it (a window over a
// desktop of that colour). A picture shows a state when every pixel outside the state's rectangle
// is the colour beside it and
// the rectangle resembles the state's reference: for FROM the first picture grabbed; for TO
// REF's REFRECT area scaled over TO (--to), or else the last picture; for check REF (with
// REFRECT, REF's REFRECT area scaled over RECT).
// `watch` waits until the screen shows FROM drawn (at least half of it not black), prints
// "watching", so the caller acts only then, and watches until the change is over: TO has shown,
// FILE exists (--until: the caller has seen the state it waits for, such as the window's new
// size), SECONDS have passed (--least), and the screen has then stood still for a settling time.
// It ends with 0 when every changed picture showed FROM or TO, both were seen, and the screen was
// grabbed closely enough to see a picture that stands for one 20 ms frame; it says its grab rate.
// `settle` waits until the screen (once it differs from F) stands still, and keeps it in O.
// `check` grabs until the screen shows RECT, at most SECONDS (0: once). `grab` keeps one picture
// of the screen for a later check. `expose` covers the screen with a window of its own and takes
// it away again, so every window below has to repaint. `desk` gives the root the colour COLOUR
// (RRGGBB), which the server paints wherever no window stands.
//
// `first` watches a window appear on a desktop that is not black: it gives the root the colour
// COLOUR (RRGGBB), waits until the screen shows only that, and prints "watching". It ends with 0
// when every changed picture until the window's own picture was the bare desktop, or RECT like
// that picture with the desktop bare around it. Where REF (RECT's size) is, the watch ends once
// RECT resembles it; where it is not, the window's picture is the last one it shows alone, before
// anything shows beside it (the intro's hand-over), and is kept there for later starts. Like
// `watch`, it fails a start it could not watch closely enough.
// Every wait is bounded by --limit (60 s unless told); past it the command fails saying what
// never came.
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
  uint32_t beside = 0;  // what every pixel outside it shows: black unless told
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// WxH+X+Y, or WxH+X+Y/RRGGBB for a rectangle with that colour beside it (a window over the
// desktop).
bool ParseRect(const char* text, Rect& rect) {
  char tail = 0;
  const int read = std::sscanf(text, "%dx%d+%d+%d/%6x%c", &rect.w, &rect.h, &rect.x, &rect.y, &rect.beside, &tail);
  if (read == 4) rect.beside = 0;
  const char* colour = std::strchr(text, '/');
  return (read == 4 || (read == 5 && std::strlen(colour + 1) == 6)) && rect.w > 0 && rect.h > 0;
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
  long outside = 0;  // pixels outside the rectangle that are not the colour beside it
  int outsideX = 0, outsideY = 0;
  uint32_t outsideColour = 0;
  double differing = 0;  // share of the rectangle unlike the reference
  bool Shows() const { return outside == 0 && differing <= kResemblance; }
  std::string Say() const {
    char text[160];
    if (outside)
      std::snprintf(text, sizeof text, "%ld pixels outside it not its colour beside (first %06x at %d,%d)", outside,
                    outsideColour, outsideX, outsideY);
    else
      std::snprintf(text, sizeof text, "%.0f%% of it unlike its reference", differing * 100);
    return text;
  }
};

long CountOutside(const Picture& picture, const Rect& rect, Verdict& verdict) {
  for (int y = 0; y < picture.height; ++y) {
    const uint32_t* row = &picture.pixels[static_cast<size_t>(y) * picture.width];
    const bool across = y >= rect.y && y < rect.y + rect.h;
    // The rectangle's own columns are skipped row by row: this runs on every changed picture.
    const int skipFrom = across ? std::clamp(rect.x, 0, picture.width) : picture.width;
    const int skipTo = across ? std::clamp(rect.x + rect.w, 0, picture.width) : picture.width;
    for (int x = 0; x < picture.width; ++x) {
      if (x == skipFrom) x = skipTo;
      if (x >= picture.width) break;
      if (row[x] == rect.beside) continue;
      if (verdict.outside++ == 0) {
        verdict.outsideX = x;
        verdict.outsideY = y;
        verdict.outsideColour = row[x];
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

  // Whether the grabbed picture differs from `into`, which must hold the picture taken before
  // (or be empty); copies it there when it does. Rows are compared whole first: most grabs of a
  // watch find the screen as it was, and the time a grab takes is time the screen goes unseen.
  bool TakeIfChanged(Picture& into) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const bool fresh = into.width != width || into.height != height || previous.size() != rowBytes * height;
    if (fresh) {
      into.width = width;
      into.height = height;
      into.pixels.assign(static_cast<size_t>(width) * height, 0);
      previous.assign(rowBytes * height, 0);
    }
    bool changed = fresh;
    for (int y = 0; y < height; ++y) {
      const char* raw = image->data + static_cast<size_t>(y) * image->bytes_per_line;
      char* kept = &previous[static_cast<size_t>(y) * rowBytes];
      if (!fresh && std::memcmp(raw, kept, rowBytes) == 0) continue;
      std::memcpy(kept, raw, rowBytes);
      const auto* row = reinterpret_cast<const uint32_t*>(raw);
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
  std::vector<char> previous;  // the last grab's rows as the server gave them
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "screen_watch: %s\n", why.c_str());
  return 2;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The shortest picture a watch must not miss: one frame of a program drawing 50 frames a second.
constexpr double kFrameMs = 20;
// A picture standing for one frame is missed only when it falls wholly between two grabs, so each
// gap between grabs longer than a frame leaves its excess blind, and the blind share of the watch
// is the chance that a wrong frame at a random moment goes unseen. A watch blind for more than
// this share did not look closely enough to pass its case: evenly spaced grabs meet it down to 40
// a second (a frame then falls between two grabs one time in five), a watch stalled behind the
// rest of a busy machine does not. A fault of a change shows at every change it makes, and the
// tests watch ten or more, so one seen four times in five is all but never missed by all of them.
// The server's answer to a grab can stand for a while as it carries out the game's larger
// requests (a full-screen switch sends a display-sized picture): about 120 ms once a change, about
// a tenth of a plain build's two-second watch, which a tighter bound would fail on an idle machine.
constexpr double kMostBlind = 0.20;
// How long the screen stands still before a change counts as over: a game drawing 100 frames a
// second has, by then, stopped changing the picture.
constexpr double kSettleSeconds = 0.5;

// How closely a run of grabs watched the screen.
struct Pace {
  long grabs = 0;
  double longestMs = 0, blindMs = 0, longestGrabMs = 0;
  Clock::time_point last{};
  // A grab that took from `asked` to `now`: the server's answer alone, of the gap it ends.
  void Note(Clock::time_point now, Clock::time_point asked) {
    longestGrabMs = std::max(longestGrabMs, Seconds(now - asked) * 1000);
    Note(now);
  }
  void Note(Clock::time_point now) {
    if (grabs++ > 0) {
      const double gapMs = Seconds(now - last) * 1000;
      longestMs = std::max(longestMs, gapMs);
      blindMs += std::max(0.0, gapMs - kFrameMs);
    }
    last = now;
  }
  double Blind(double seconds) const { return seconds > 0 ? blindMs / (seconds * 1000) : 1; }
  std::string Say(double seconds) const {
    char text[240];
    std::snprintf(text, sizeof text,
                  "%ld grabs in %.2f s (%.0f a second, longest gap %.0f ms, longest grab %.0f ms; a %.0f ms picture "
                  "missed with a %.0f%% chance)",
                  grabs, seconds, seconds > 0 ? grabs / seconds : 0, longestMs, longestGrabMs, kFrameMs,
                  Blind(seconds) * 100);
    return text;
  }
};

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

// Whether the picture shows the rectangle drawn: nothing outside it but its colour beside, and at least half
// of it not black (a window mapped but not yet painted is black).
bool Drawn(const Picture& picture, const Rect& rect, Verdict& verdict) {
  verdict = Verdict{};
  if (CountOutside(picture, rect, verdict) != 0) return false;
  long lit = 0, total = 0;
  for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.h, picture.height); ++y) {
    for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.w, picture.width); ++x) {
      ++total;
      if (picture.At(x, y) != 0) ++lit;
    }
  }
  verdict.differing = total ? 1 - static_cast<double>(lit) / total : 1;
  return total && lit * 2 >= total;
}

// The options after a command's fixed arguments, each with its one or two values.
struct Options {
  std::string to, toRect, until, first, last, wrong, from, out;
  double least = 0, limit = 60;
  bool Parse(int argc, char** argv, int i) {
    for (; i < argc; ++i) {
      const std::string option = argv[i];
      const bool two = option == "--to";
      if (i + (two ? 2 : 1) >= argc) return false;
      const char* value = argv[++i];
      if (option == "--to") to = value, toRect = argv[++i];
      else if (option == "--until") until = value;
      else if (option == "--least") least = std::atof(value);
      else if (option == "--limit") limit = std::atof(value);
      else if (option == "--first") first = value;
      else if (option == "--last") last = value;
      else if (option == "--wrong") wrong = value;
      else if (option == "--from") from = value;
      else if (option == "--out") out = value;
      else return false;
    }
    return true;
  }
};

struct Kept {
  double ms = 0;
  Picture picture;
};

int Watch(int argc, char** argv) {
  Rect from, to;
  Options options;
  // The older form names a least watching time before the rectangles.
  const int first = argc > 2 && !ParseRect(argv[2], from) ? 3 : 2;
  if (first == 3 && argc > 2) options.least = std::atof(argv[2]);
  if (argc < first + 2 || !ParseRect(argv[first], from) || !ParseRect(argv[first + 1], to) ||
      !options.Parse(argc, argv, first + 2))
    return Fail("watch [SECONDS] FROM TO [--to REF.ppm REFRECT] [--until FILE] [--least S] [--limit S] "
                "[--first F.ppm] [--last L.ppm] [--wrong PREFIX]");
  Grabber grabber;
  std::string why;
  if (!grabber.Open(why)) return Fail(why);
  const bool known = !options.to.empty();
  Picture toReference;
  if (known) {
    Rect refRect;
    if (!ParseRect(options.toRect.c_str(), refRect)) return Fail("--to REF.ppm REFRECT");
    if (!ReadPpm(options.to, toReference)) return Fail("cannot read " + options.to);
    if (toReference.width != grabber.width || toReference.height != grabber.height)
      return Fail("the reference is not of the screen's size");
    toReference = Scaled(toReference, refRect, to);
  }
  // The change starts from FROM on the screen: a window mapped but not yet painted is no picture
  // to come from.
  Picture current, reference;
  Verdict drawn;
  const auto begin = Clock::now();
  for (;;) {
    if (!grabber.Grab()) return Fail("a grab failed");
    if (grabber.TakeIfChanged(current) && Drawn(current, from, drawn)) break;
    if (Seconds(Clock::now() - begin) >= options.limit) {
      std::printf("the screen did not show FROM drawn within %.0f s: %s\n", options.limit,
                  drawn.outside ? drawn.Say().c_str() : "more than half of it black");
      return 1;
    }
    usleep(1000);
  }
  reference = current;
  std::printf("watching\n");
  std::fflush(stdout);
  // Pictures that do not show FROM wait for the last picture when TO has no reference; a
  // hand-over makes a few, a screen that never settles many, and past this many the watch is
  // judged a failure.
  const size_t maxKept = std::max<size_t>(20, (size_t{512} << 20) / (reference.pixels.size() * 4));
  std::vector<Kept> kept, wrongKept;
  Pace pace;
  pace.Note(Clock::now());
  long changes = 0, fromPictures = 1, toPictures = 0, wrongPictures = 0;
  bool tooMany = false, untilSeen = options.until.empty(), timedOut = false;
  double elapsed = 0, lastChange = 0, untilAt = 0;
  // How long wrong pictures stood on the screen, each until the next change.
  double wrongSince = -1, wrongMs = 0;
  const auto start = Clock::now();
  for (;;) {
    elapsed = Seconds(Clock::now() - start);
    if (elapsed >= options.limit) {
      timedOut = true;
      break;
    }
    const auto asked = Clock::now();
    if (!grabber.Grab()) return Fail("a grab failed");
    pace.Note(Clock::now(), asked);
    if (!untilSeen && access(options.until.c_str(), F_OK) == 0) {
      untilSeen = true;
      untilAt = elapsed;
    }
    if (grabber.TakeIfChanged(current)) {
      ++changes;
      lastChange = elapsed;
      if (wrongSince >= 0) wrongMs += (elapsed - wrongSince) * 1000;
      wrongSince = -1;
      if (Judge(current, reference, from).Shows()) {
        ++fromPictures;
      } else if (!known) {
        if (kept.size() == maxKept) tooMany = true;
        else kept.push_back(Kept{elapsed * 1000, current});
      } else if (const Verdict asTo = Judge(current, toReference, to); asTo.Shows()) {
        ++toPictures;
      } else {
        const Verdict asFrom = Judge(current, reference, from);
        wrongSince = elapsed;
        if (++wrongPictures <= 5) {
          std::printf("wrong picture at %.0f ms: as FROM %s; as TO %s\n", elapsed * 1000, asFrom.Say().c_str(),
                      asTo.Say().c_str());
          if (!options.wrong.empty()) wrongKept.push_back(Kept{elapsed * 1000, current});
        }
      }
    }
    const bool over = elapsed >= options.least && untilSeen && (known ? toPictures > 0 : !kept.empty() || tooMany);
    if (over && elapsed - std::max(lastChange, untilAt) >= kSettleSeconds) break;
  }
  if (wrongSince >= 0) wrongMs += (elapsed - wrongSince) * 1000;
  const Picture& final = current;
  if (!known) {
    for (const Kept& k : kept) {
      const Verdict asTo = Judge(k.picture, final, to);
      if (asTo.Shows()) {
        ++toPictures;
        continue;
      }
      const Verdict asFrom = Judge(k.picture, reference, from);
      if (++wrongPictures <= 5) {
        std::printf("wrong picture at %.0f ms: as FROM %s; as TO %s\n", k.ms, asFrom.Say().c_str(),
                    asTo.Say().c_str());
        if (!options.wrong.empty()) wrongKept.push_back(k);
      }
    }
  }
  for (size_t i = 0; i < wrongKept.size(); ++i)
    WritePpm(wrongKept[i].picture, options.wrong + std::to_string(i + 1) + ".ppm");
  if (!options.first.empty()) WritePpm(reference, options.first);
  if (!options.last.empty()) WritePpm(final, options.last);
  std::printf("%s, %ld changed pictures: %ld FROM, %ld TO, %ld wrong\n", pace.Say(elapsed).c_str(), changes + 1,
              fromPictures, toPictures, wrongPictures);
  if (known && wrongPictures > 0) std::printf("the wrong pictures stood %.0f ms in all\n", wrongMs);
  bool good = wrongPictures == 0;
  if (tooMany) {
    std::printf("more than %zu pictures did not show FROM; the screen never settled\n", maxKept);
    good = false;
  }
  if (toPictures == 0) {
    const Verdict end = Judge(final, known ? toReference : final, to);
    std::printf("the screen never showed TO: %s\n", end.Say().c_str());
    good = false;
  }
  if (timedOut) {
    std::printf("the change was not over within %.0f s: %s\n", options.limit,
                !untilSeen          ? ("the caller never saw its state (" + options.until + ")").c_str()
                : toPictures == 0   ? "TO never showed"
                                    : "the screen never stood still");
    good = false;
  }
  if (pace.Blind(elapsed) > kMostBlind) {
    std::printf("watched too coarsely to pass: a %.0f ms picture would be missed with a %.0f%% chance, more than "
                "%.0f%%\n",
                kFrameMs, pace.Blind(elapsed) * 100, kMostBlind * 100);
    good = false;
  }
  return good ? 0 : 1;
}

// The smallest rectangle holding every pixel that differs between two pictures of one size.
Rect Changed(const Picture& a, const Picture& b) {
  int left = a.width, top = a.height, right = 0, bottom = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  return right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
}

// Waits until the screen, once it differs from options.from, stands still; keeps it in options.out.
int Settle(int argc, char** argv) {
  Options options;
  if (!options.Parse(argc, argv, 2)) return Fail("settle [--from F.ppm] [--out O.ppm] [--limit S]");
  Picture before;
  if (!options.from.empty() && !ReadPpm(options.from, before)) return Fail("cannot read " + options.from);
  Grabber grabber;
  std::string why;
  if (!grabber.Open(why)) return Fail(why);
  Picture current, earlier;
  bool moved = options.from.empty();
  const auto start = Clock::now();
  double lastChange = 0;
  long changes = 0;
  Rect changed;  // where the last change was: what keeps moving there tells why
  for (;;) {
    const double elapsed = Seconds(Clock::now() - start);
    if (!grabber.Grab()) return Fail("a grab failed");
    if (grabber.TakeIfChanged(current)) {
      if (changes++ > 0) changed = Changed(earlier, current);
      earlier = current;
      lastChange = elapsed;
      if (!moved) moved = current.width != before.width || current.height != before.height ||
                          current.pixels != before.pixels;
    }
    if (moved && elapsed - lastChange >= kSettleSeconds) break;
    if (elapsed >= options.limit) {
      if (!moved)
        std::printf("the screen did not change from %s within %.0f s\n", options.from.c_str(), options.limit);
      else
        std::printf("the screen did not stand still within %.0f s: %ld changes, the last at %.0f ms in %dx%d+%d+%d\n",
                    options.limit, changes, lastChange * 1000, changed.w, changed.h, changed.x, changed.y);
      return 1;
    }
    usleep(2000);
  }
  if (!options.out.empty() && !WritePpm(current, options.out)) return Fail("cannot write " + options.out);
  return 0;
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
  const bool scaled = argc > 4 && argv[4][0] != '-';
  Options options;
  options.limit = 0;
  if (argc < 4 || !ParseRect(argv[2], rect) || (scaled && !ParseRect(argv[4], from)) ||
      !options.Parse(argc, argv, scaled ? 5 : 4))
    return Fail("check RECT REF.ppm [REFRECT] [--limit S]");
  if (!ReadPpm(argv[3], reference)) return Fail(std::string("cannot read ") + argv[3]);
  Grabber grabber;
  std::string why;
  if (!grabber.Open(why)) return Fail(why);
  if (grabber.width != reference.width || grabber.height != reference.height)
    return Fail("the reference is not of the screen's size");
  if (scaled) reference = Scaled(reference, from, rect);
  // Grabs until the screen shows it: a repaint still to come on a busy machine is not a fault.
  Verdict verdict;
  const auto start = Clock::now();
  for (;;) {
    if (!grabber.Grab()) return Fail("the grab failed");
    if (grabber.TakeIfChanged(picture) && (verdict = Judge(picture, reference, rect)).Shows()) return 0;
    if (Seconds(Clock::now() - start) >= options.limit) break;
    usleep(2000);
  }
  std::printf("the screen does not show %s: %s\n", argv[2], verdict.Say().c_str());
  return 1;
}

bool ParseColour(const char* text, unsigned long& colour) {
  char* end = nullptr;
  colour = std::strtoul(text, &end, 16);
  return end && end != text && !*end && colour <= 0xFFFFFF;
}

int Desk(int argc, char** argv) {
  unsigned long colour = 0;
  if (argc < 3 || !ParseColour(argv[2], colour)) return Fail("desk COLOUR");
  Display* display = XOpenDisplay(nullptr);
  if (!display) return Fail("cannot open the X display");
  XSetWindowBackground(display, DefaultRootWindow(display), colour);
  XClearWindow(display, DefaultRootWindow(display));
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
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
  Options options;
  if (argc < 5 || !end || *end || desk > 0xFFFFFF || !ParseRect(argv[3], rect) || !options.Parse(argc, argv, 5))
    return Fail("first COLOUR RECT REF.ppm [--wrong PREFIX] [--limit S]");
  const std::string referencePath = argv[4];
  const std::string& wrong = options.wrong;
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
  const auto bare = [desk](const Picture& p) {
    return std::all_of(p.pixels.begin(), p.pixels.end(), [desk](uint32_t px) { return px == desk; });
  };
  Picture current;
  // A window of an earlier start may still be going.
  for (const auto start = Clock::now();;) {
    if (!grabber.Grab()) return Fail("a grab failed");
    grabber.TakeIfChanged(current);
    if (bare(current)) break;
    if (Seconds(Clock::now() - start) >= options.limit)
      return Fail("the screen never showed the bare desktop");
    usleep(1000);
  }
  std::printf("watching\n");
  std::fflush(stdout);
  // A start makes a few pictures before the window's own; one that never settles stops at this.
  constexpr size_t kMaxKept = 100;
  const Rect whole{0, 0, rect.w, rect.h};
  std::vector<Appearing> kept;
  long changes = 0, barePictures = 0;
  bool ended = false;
  size_t last = kMaxKept;  // the last picture of the window alone, none yet
  double elapsed = 0;
  Pace pace;
  const auto start = Clock::now();
  pace.Note(start);
  while (!ended && kept.size() < kMaxKept && (elapsed = Seconds(Clock::now() - start)) < options.limit) {
    const auto asked = Clock::now();
    if (!grabber.Grab()) return Fail("a grab failed");
    pace.Note(Clock::now(), asked);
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
  std::printf("%s, %ld changed pictures: %ld bare, %zu of the window\n", pace.Say(elapsed).c_str(), changes,
              barePictures, kept.size());
  const bool coarse = pace.Blind(elapsed) > kMostBlind;
  if (coarse)
    std::printf("watched too coarsely to pass: a %.0f ms picture would be missed with a %.0f%% chance, more than "
                "%.0f%%\n",
                kFrameMs, pace.Blind(elapsed) * 100, kMostBlind * 100);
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
  return wrongPictures == 0 && !coarse ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "watch") return Watch(argc, argv);
  if (command == "settle") return Settle(argc, argv);
  if (command == "check") return Check(argc, argv);
  if (command == "first") return First(argc, argv);
  if (command == "grab") return Grab(argc, argv);
  if (command == "expose") return CoverAndUncover();
  if (command == "desk") return Desk(argc, argv);
  return Fail("watch [SECONDS] FROM TO [options] | settle [--from F.ppm] [--out O.ppm] | check RECT REF.ppm [REFRECT]"
              " | first COLOUR RECT REF.ppm [--wrong PREFIX] | grab OUT.ppm | expose | desk COLOUR");
}
