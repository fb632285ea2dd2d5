// FreeType + fontconfig text drawing with the Windows face names the program asks for mapped to
// their metric-compatible Liberation faces, so line widths and heights match the layouts.
#include "engine/bitmap/TextRenderer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/CodePage.h"

namespace vortaline {
namespace {

// Used when fontconfig has no answer at all.
constexpr const char* kFallbackFaces[4] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
};

// Cap on the em height: a damaged style must not ask for glyphs of megabytes each.
constexpr int kMaxPixelHeight = 512;

// Deleters that let unique_ptr own FreeType and fontconfig handles, so the library, faces and
// patterns are freed on every return path.
struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct PatternCloser {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;
using PatternHandle = std::unique_ptr<FcPattern, PatternCloser>;

// A glyph's cached rendering. Once loaded is set, the glyph is never loaded again, even when it is
// empty.
struct Glyph {
  bool loaded = false;
  int advance = 0;
  int left = 0, top = 0;  // bitmap origin relative to the pen on the baseline (top upward)
  int width = 0, rows = 0;
  // width x rows bytes, top row first, from 0 (no ink) to 255 (full ink).
  std::vector<unsigned char> coverage;
};

// One face at one pixel size with the glyphs of the 256 code-page bytes as they are used.
struct SizedFace {
  FaceHandle face;
  int ascent = 0, descent = 0;
  int underlinePosition = 0, underlineThickness = 1;  // below the baseline, pixels
  // Set when bold was asked but the matched face is not bold. emboldenStrength, in 26.6 units, is
  // then added to each outline's width and to its advance.
  bool emboldenGlyphs = false;
  FT_Pos emboldenStrength = 0;
  std::array<Glyph, 256> glyphs;
};

// Divides with rounding half away from zero: 960 / 72 = 13.33 gives 13, and -5 / 2 gives -3. A
// zero or negative denominator gives 0.
int RoundDiv(long long numerator, long long denominator) {
  if (denominator <= 0) return 0;
  return static_cast<int>(numerator >= 0 ? (numerator + denominator / 2) / denominator
                                         : -((-numerator + denominator / 2) / denominator));
}

// Windows face names of the program, mapped to the faces that share their metrics.
std::string FamilyFor(const char* faceName) {
  // Names are compared without case. Any other name goes to fontconfig unchanged, and an empty one
  // takes the sans family.
  if (strcasecmp(faceName, "Times New Roman") == 0) return "Liberation Serif";
  if (strcasecmp(faceName, "Arial") == 0) return "Liberation Sans";
  if (!*faceName) return "Liberation Sans";
  return faceName;
}

// fontconfig's best face for family/bold/italic: its file and index, and whether it already is
// bold or italic. False when fontconfig has no answer.
bool MatchFace(const std::string& family, bool bold, bool italic, std::string& file, int& index, bool& isBold,
               bool& isItalic) {
  // Builds a query pattern and lets the configuration and the defaults fill it in before matching,
  // as fontconfig expects. Index, weight and slant keep their defaults when the match lacks them.
  PatternHandle pattern(FcPatternCreate());
  if (!pattern) return false;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* path = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch || !path) return false;
  file = reinterpret_cast<const char*>(path);
  index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
  // Demibold and heavier count as bold, so such a face is not emboldened again.
  isBold = weight >= FC_WEIGHT_DEMIBOLD;
  isItalic = slant != FC_SLANT_ROMAN;
  return true;
}

// The early start's thread; the service's first use waits for it.
std::future<void>& EarlyStart() {
  static std::future<void> started;
  return started;
}

// Set once the service is made: from then on an early start would only race its use.
bool& ServiceMade() {
  static bool made = false;
  return made;
}

// Blends one BGR pixel toward the 0xRRGGBB text colour by coverage / 255, with rounding. Coverage
// 255 gives the text colour exactly ((t * 255 + 127) / 255 = t), and coverage 0 leaves the pixel
// as it was.
inline void Composite(unsigned char* p, int textColour, unsigned coverage) {
  const int text[3] = {textColour & 0xFF, (textColour >> 8) & 0xFF, (textColour >> 16) & 0xFF};
  for (int c = 0; c < 3; ++c)
    p[c] = static_cast<unsigned char>((p[c] * (255 - coverage) + text[c] * coverage + 127) / 255);
}

}  // namespace

struct TextRenderer::Impl {
  LibraryHandle library;
  bool fontconfigReady = false;
  // (face name as asked, bold/italic flags, pixel height) -> face; null records a failure.
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<SizedFace>> faces;

  // The service is marked as made before the wait, so a later StartEarly returns at once. The
  // early thread's fontconfig start then finishes before this FcInit. If FreeType fails to start,
  // library stays null and every FaceFor returns null.
  Impl() {
    ServiceMade() = true;
    if (EarlyStart().valid()) EarlyStart().wait();
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) == 0) library.reset(raw);
    fontconfigReady = FcInit() == FcTrue;
  }

  ~Impl() {
    // Faces are closed before the library they were opened from. fontconfig is finished last, and
    // only if it started.
    faces.clear();
    library.reset();
    if (fontconfigReady) FcFini();
  }

  // File and index of the best face for family/bold/italic, and whether the match already is
  // bold or italic (otherwise the renderer synthesises the style, as GDI does).
  bool Locate(const std::string& family, bool bold, bool italic, std::string& file, int& index,
              bool& isBold, bool& isItalic) {
    // Never fails. Without fontconfig or a match, it takes the fallback file for the style (index
    // bold + 2 * italic) and reports the style as already present, so nothing is synthesised.
    if (fontconfigReady && MatchFace(family, bold, italic, file, index, isBold, isItalic)) return true;
    file = kFallbackFaces[(bold ? 1 : 0) + (italic ? 2 : 0)];
    index = 0;
    isBold = bold;
    isItalic = italic;
    return true;
  }

  SizedFace* FaceFor(const OFontInfo& style) {
    if (!library) return nullptr;
    // One byte longer than faceName and zeroed, so the copy is terminated even when the name fills
    // all 32 bytes.
    char name[sizeof style.faceName + 1] = {};
    std::memcpy(name, style.faceName, sizeof style.faceName);  // may lack its terminator
    // Only bold and italic select a face. Underline (4) is drawn by Draw and does not split the
    // cache.
    int styleFlags = style.flags & 3;
    // For example, 10 pt gives 13 px. Zero or negative sizes become 1 px, and very large ones
    // become 512.
    int pixels = std::clamp(PixelHeight(style.pointSize), 1, kMaxPixelHeight);
    auto key = std::make_tuple(std::string(name), styleFlags, pixels);
    auto found = faces.find(key);
    if (found != faces.end()) return found->second.get();

    bool bold = styleFlags & 1, italic = styleFlags & 2;
    std::string file;
    int index = 0;
    bool isBold = false, isItalic = false;
    std::unique_ptr<SizedFace> sized;
    FT_Face raw = nullptr;
    // Tries the located file first, then the regular fallback file. When both fail, or the size
    // cannot be set, sized stays null.
    if (Locate(FamilyFor(name), bold, italic, file, index, isBold, isItalic) &&
        (FT_New_Face(library.get(), file.c_str(), index, &raw) == 0 ||
         FT_New_Face(library.get(), kFallbackFaces[0], 0, &raw) == 0)) {
      sized = std::make_unique<SizedFace>();
      sized->face.reset(raw);
      if (FT_Set_Pixel_Sizes(raw, 0, static_cast<FT_UInt>(pixels)) != 0) {
        sized.reset();
      } else {
        Measure(*sized, pixels, bold && !isBold, italic && !isItalic);
      }
    }
    SizedFace* result = sized.get();
    // Null results are stored too, so a style that failed is not searched for and opened again on
    // each call.
    faces[key] = std::move(sized);
    return result;
  }

  // With OS/2 Windows metrics, the cell is scaled from font units. For example, an ascent of 1854
  // units at 2048 units per em and 13 px gives (24102 + 1024) / 2048 = 12. Otherwise the size's
  // 26.6 ascender and descender are rounded up to whole pixels.
  static void Measure(SizedFace& sized, int pixels, bool synthBold, bool synthItalic) {
    FT_Face face = sized.face.get();
    int unitsPerEm = face->units_per_EM;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && unitsPerEm > 0 && os2->usWinAscent + os2->usWinDescent > 0) {
      // The cell GDI uses: the Windows ascent and descent of the face.
      sized.ascent = RoundDiv(static_cast<long long>(os2->usWinAscent) * pixels, unitsPerEm);
      sized.descent = RoundDiv(static_cast<long long>(os2->usWinDescent) * pixels, unitsPerEm);
    } else {
      sized.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
      sized.descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    }
    if (unitsPerEm > 0) {
      // FreeType gives the underline position as negative below the baseline. Negating it gives
      // pixels below the baseline, which Draw adds.
      sized.underlinePosition = RoundDiv(-static_cast<long long>(face->underline_position) * pixels, unitsPerEm);
      sized.underlineThickness =
          std::max(1, RoundDiv(static_cast<long long>(face->underline_thickness) * pixels, unitsPerEm));
    }
    sized.emboldenGlyphs = synthBold;
    // One pixel at least, growing as pixels / 24. For example, 48 px gives 48 * 64 / 24 = 128,
    // which is two pixels.
    sized.emboldenStrength = std::max<FT_Pos>(64, pixels * 64 / 24);
    // The shear is set on this SizedFace's own FT_Face, opened for this key alone. It therefore
    // slants every glyph loaded for this style and no other.
    if (synthItalic) {
      FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
      FT_Set_Transform(face, &shear, nullptr);
    }
  }

  // Loads, styles and rasterises one byte's glyph on first use. Because loaded is set before any
  // load is tried, a failure leaves an empty glyph in the cache that is not retried.
  static const Glyph& GlyphFor(SizedFace& sized, unsigned char byte) {
    Glyph& glyph = sized.glyphs[byte];
    if (glyph.loaded) return glyph;
    glyph.loaded = true;
    if (byte < 0x20) return glyph;  // control bytes: no ink, no advance
    FT_Face face = sized.face.get();
    // The byte is read as Windows-1252 and looked up by its Unicode code point. A character the
    // face lacks gets glyph index 0.
    FT_UInt index = FT_Get_Char_Index(face, Cp1252ToUnicode(byte));
    // Embedded bitmap strikes are skipped, so each glyph comes from its outline, which the
    // emboldening and the shear act on. A failed load leaves advance 0.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    FT_Pos advance = slot->advance.x;
    if (sized.emboldenGlyphs && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Outline_EmboldenXY(&slot->outline, sized.emboldenStrength, 0);
      advance += sized.emboldenStrength;
    }
    // Converts 26.6 units to whole pixels with rounding: 450 gives (450 + 32) >> 6 = 7.
    glyph.advance = static_cast<int>((advance + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Only 8-bit grey coverage is copied. Other modes keep the advance and have no ink.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
    // Scales levels 0 .. num_grays - 1 to 0 .. 255. With 256 greys each value passes unchanged.
    int grays = std::max(2, static_cast<int>(bitmap.num_grays));
    for (int r = 0; r < glyph.rows; ++r) {
      const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
      // With a negative pitch, row r is read rows - 1 - r lines past the buffer start, so coverage
      // stays top row first.
      if (bitmap.pitch < 0) src = bitmap.buffer + static_cast<ptrdiff_t>(glyph.rows - 1 - r) * -bitmap.pitch;
      for (int c = 0; c < glyph.width; ++c)
        glyph.coverage[static_cast<size_t>(r) * glyph.width + c] =
            static_cast<unsigned char>(src[c] * 255 / (grays - 1));
    }
    return glyph;
  }

  // Sums the rounded advances and loads each glyph along the way. Control bytes add nothing.
  static int TextWidth(SizedFace& sized, const char* text) {
    int width = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
      width += GlyphFor(sized, *p).advance;
    return width;
  }
};

TextRenderer::TextRenderer() : impl(std::make_unique<Impl>()) {}
TextRenderer::~TextRenderer() = default;

// Does nothing while a start is pending or once the service exists. The future is stored before
// the thread runs, so Impl can wait on it.
void TextRenderer::StartEarly() {
  if (EarlyStart().valid() || ServiceMade()) return;
  std::packaged_task<void()> task([] {
    if (FcInit() != FcTrue) return;
    // The first match maps every font cache; the faces the screens ask for are found at once.
    std::string file;
    int index = 0;
    bool isBold = false, isItalic = false;
    MatchFace(FamilyFor(""), false, false, file, index, isBold, isItalic);
  });
  EarlyStart() = task.get_future();
  try {
    std::thread(std::move(task)).detach();
  } catch (const std::system_error&) {
    EarlyStart() = std::future<void>();  // no thread: the first use starts fontconfig itself
  }
}

TextRenderer& TextRenderer::Instance() {
  static TextRenderer instance;
  return instance;
}

int TextRenderer::PixelHeight(int pointSize) {
  // MulDiv(pointSize, 96, 72): rounded half away from zero.
  return RoundDiv(static_cast<long long>(pointSize) * 96, 72);
}

// Opens and caches the face as a side effect, so a later draw in the same style finds it at once.
bool TextRenderer::HasFace(const OFontInfo& style) { return impl->FaceFor(style) != nullptr; }

// A null text measures as empty. A null width or height skips that output.
bool TextRenderer::Measure(const OFontInfo& style, const char* text, int* width, int* height) {
  SizedFace* sized = impl->FaceFor(style);
  if (!sized) return false;
  int w = Impl::TextWidth(*sized, text ? text : "");
  if (width) *width = w;
  if (height) *height = sized->ascent + sized->descent;
  return true;
}

int TextRenderer::Ascent(const OFontInfo& style) {
  const SizedFace* sized = impl->FaceFor(style);
  return sized ? sized->ascent : 0;
}

bool TextRenderer::Draw(const OFontInfo& style, const char* text, int x, int y,
                        const TextTarget& target) {
  SizedFace* sized = impl->FaceFor(style);
  if (!sized) return false;
  if (!text) text = "";
  // Fails only when no face can be had. An absent or empty target draws nothing but still reports
  // success.
  if (!target.bottomRow || target.width <= 0 || target.height <= 0) return true;
  // Maps a picture row, counted from the top, to its memory row. In a 100-row picture, row 0 is
  // memory row 99.
  auto rowPointer = [&](int row) {
    return target.bottomRow + static_cast<ptrdiff_t>(target.height - 1 - row) * target.stride;
  };
  // A long long, so x plus the width of a long line cannot overflow while clipping.
  const long long cellWidth = Impl::TextWidth(*sized, text);
  const int cellHeight = sized->ascent + sized->descent;

  // The opaque cell: every pixel the glyphs leave alone is exactly the back colour.
  long long left = std::max<long long>(x, 0), right = std::min<long long>(x + cellWidth, target.width);
  // A cell wholly outside the target leaves left >= right or top >= bottom, so nothing is filled.
  long long top = std::max<long long>(y, 0), bottom = std::min<long long>(static_cast<long long>(y) + cellHeight, target.height);
  const int back = style.backColour;
  for (long long row = top; row < bottom; ++row) {
    unsigned char* p = rowPointer(static_cast<int>(row)) + left * 3;
    for (long long col = left; col < right; ++col, p += 3) {
      p[0] = static_cast<unsigned char>(back);
      p[1] = static_cast<unsigned char>(back >> 8);
      p[2] = static_cast<unsigned char>(back >> 16);
    }
  }

  // Each glyph's bitmap starts glyph.top rows above the baseline and glyph.left columns past the
  // pen. Pixels off the target are skipped one by one, and zero coverage keeps the back colour.
  const long long baseline = static_cast<long long>(y) + sized->ascent;
  long long pen = x;
  for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s; ++s) {
    const Glyph& glyph = Impl::GlyphFor(*sized, *s);
    for (int r = 0; r < glyph.rows; ++r) {
      long long py = baseline - glyph.top + r;
      if (py < 0 || py >= target.height) continue;
      unsigned char* rowStart = rowPointer(static_cast<int>(py));
      const unsigned char* coverage = glyph.coverage.data() + static_cast<size_t>(r) * glyph.width;
      for (int c = 0; c < glyph.width; ++c) {
        long long px = pen + glyph.left + c;
        if (px < 0 || px >= target.width || coverage[c] == 0) continue;
        Composite(rowStart + px * 3, style.textColour, coverage[c]);
      }
    }
    // The pen moves even past glyphs with no ink, so spaces and unrendered glyphs keep their
    // width.
    pen += glyph.advance;
  }

  // Bit 4 draws a band of the underline thickness, centred on the face's underline position. It is
  // pulled up so it ends inside the cell, spans the cell's clipped columns and is drawn in full
  // text colour.
  if (style.flags & 4) {
    long long first = baseline + sized->underlinePosition - sized->underlineThickness / 2;
    // For example, with y 0, a 15-row cell and thickness 1, a band that would start at row 16
    // starts at row 14.
    first = std::min<long long>(first, static_cast<long long>(y) + cellHeight - sized->underlineThickness);
    for (long long row = std::max(first, 0LL);
         row < std::min<long long>(first + sized->underlineThickness, target.height); ++row) {
      unsigned char* p = rowPointer(static_cast<int>(row)) + left * 3;
      for (long long col = left; col < right; ++col, p += 3) Composite(p, style.textColour, 255);
    }
  }
  return true;
}

}  // namespace vortaline
