// The theme's colours and the shapes every picture is made of.
#include "tools/assetgen/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Returns one 8-bit channel of a packed 0xRRGGBB value as a fraction from 0 to 1. Shift 16 is red,
// 8 green and 0 blue, so Channel(0xF0DC14, 16) is 240/255.
double Channel(int rgb, int shift) { return ((rgb >> shift) & 255) / 255.0; }

void SelectFont(cairo_t* cr, const TextLook& look) {
  cairo_select_font_face(cr, look.family, look.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         look.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, look.size);
}

// Builds the text path up to twice so the layers stack in order: the drop shadow (black at 55%,
// shifted by look.shadow), then the outline, then the fill.
void PaintText(cairo_t* cr, const std::string& text, double x, double baseline, const TextLook& look) {
  if (look.shadow > 0) {
    cairo_move_to(cr, x + look.shadow, baseline + look.shadow);
    cairo_text_path(cr, text.c_str());
    SetColour(cr, 0x000000, 0.55);
    cairo_fill(cr);
  }
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text.c_str());
  if (look.outline > 0) {
    SetColour(cr, look.outlineColour);
    // The stroke is centred on the glyph edge and the fill then covers its inner half, so doubling
    // the width leaves look.outline pixels visible outside. stroke_preserve keeps the path for the
    // fill.
    cairo_set_line_width(cr, look.outline * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  SetColour(cr, look.colour);
  cairo_fill(cr);
}

// Returns half the height of a capital H above the baseline; y_bearing is negative for ink above
// the baseline. Adding this to a centre y gives a baseline that centres capitals and digits on it.
// It depends on the font already selected in cr.
double CapHalf(cairo_t* cr) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, "H", &e);
  return -e.y_bearing / 2;
}

}  // namespace

// Out-of-range indices are clamped, so -1 gives the first entry and 9 the last.
int BallColour(int colour) {
  static const int colours[6] = {0xE53935, 0x43A047, 0x1E88E5, 0xFDD835, 0x8E24AA, 0x00ACC1};
  return colours[std::clamp(colour, 0, 5)];
}

// Blends each channel linearly and rounds. Mix(0x000000, 0xFFFFFF, 0.5) gives 127.5, which rounds
// to 128 per channel, so 0x808080. Values of t outside 0..1 are clamped per channel to 0..255.
int Mix(int a, int b, double t) {
  int out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double v = Channel(a, shift) * (1 - t) + Channel(b, shift) * t;
    out |= int(std::lround(std::clamp(v, 0.0, 1.0) * 255)) << shift;
  }
  return out;
}

int Lighten(int rgb, double t) { return Mix(rgb, 0xFFFFFF, t); }
int Darken(int rgb, double t) { return Mix(rgb, 0x000000, t); }

void SetColour(cairo_t* cr, int rgb, double alpha) {
  cairo_set_source_rgba(cr, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), alpha);
}

void AddStop(cairo_pattern_t* pattern, double offset, int rgb, double alpha) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, Channel(rgb, 16), Channel(rgb, 8),
                                    Channel(rgb, 0), alpha);
}

// The radius is capped at half the width and half the height so the corner arcs never cross. With
// w 40, h 16 and r 20 it becomes 8, which gives round ends. new_sub_path stops a stray line from
// the current point. The arcs run clockwise from the top-right corner.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Each colour index has its own shape; index 5 and any index outside 0..4, including negatives,
// draws the bar. Only index 3 gets the dark tint.
void DrawSymbol(cairo_t* cr, double cx, double cy, double r, int colour) {
  // Light symbols on dark balls, dark ones on the bright yellow: faint either way.
  const bool dark = colour == 3;
  SetColour(cr, dark ? 0x5A3A00 : 0xFFFFFF, dark ? 0.40 : 0.33);
  // The symbol is sized from r (36% of it) and set 12% of r below the centre.
  const double s = r * 0.36;
  cy += r * 0.12;
  // save/restore keeps this routine's line width and cap from leaking into the caller's later
  // strokes.
  cairo_save(cr);
  cairo_set_line_width(cr, r * 0.13);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (colour) {
    case 0:  // dot
      cairo_arc(cr, cx, cy, s * 0.5, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case 1:  // ring
      cairo_arc(cr, cx, cy, s * 0.72, 0, 2 * M_PI);
      cairo_stroke(cr);
      break;
    case 2:  // cross
      cairo_move_to(cr, cx - s * 0.7, cy - s * 0.7);
      cairo_line_to(cr, cx + s * 0.7, cy + s * 0.7);
      cairo_move_to(cr, cx + s * 0.7, cy - s * 0.7);
      cairo_line_to(cr, cx - s * 0.7, cy + s * 0.7);
      cairo_stroke(cr);
      break;
    case 3:  // star
      // Ten points 36° apart starting straight up, alternating between the full size s and 0.42·s,
      // make a five-pointed star.
      for (int k = 0; k < 10; ++k) {
        const double a = -M_PI / 2 + k * M_PI / 5;
        const double rr = (k % 2 ? 0.42 : 1.0) * s;
        if (k == 0) cairo_move_to(cr, cx + rr * cos(a), cy + rr * sin(a));
        else cairo_line_to(cr, cx + rr * cos(a), cy + rr * sin(a));
      }
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case 4:  // diamond
      cairo_move_to(cr, cx, cy - s * 0.85);
      cairo_line_to(cr, cx + s * 0.6, cy);
      cairo_line_to(cr, cx, cy + s * 0.85);
      cairo_line_to(cr, cx - s * 0.6, cy);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    default:  // bar
      cairo_move_to(cr, cx - s * 0.75, cy);
      cairo_line_to(cr, cx + s * 0.75, cy);
      cairo_stroke(cr);
      break;
  }
  cairo_restore(cr);
}

// Paints four layers in order: a body gradient centred near the highlight, the symbol, a rim glow,
// then the specular spot. Because the symbol comes before the last two, they lie over it. With
// glow 1 the base colour moves 35% toward white.
void DrawSphere(cairo_t* cr, double cx, double cy, double r, int colour, double glow,
                double highlightAngle) {
  const int base = Lighten(BallColour(colour), glow * 0.35);
  // The highlight sits 0.42·r from the centre toward highlightAngle. With cairo's y axis pointing
  // down, the default -2.35 puts it up and to the left.
  const double hx = cx + cos(highlightAngle) * r * 0.42, hy = cy + sin(highlightAngle) * r * 0.42;
  cairo_pattern_t* body = cairo_pattern_create_radial(hx, hy, r * 0.05, cx, cy, r);
  AddStop(body, 0, Lighten(base, 0.55));
  AddStop(body, 0.45, base);
  AddStop(body, 0.85, Darken(base, 0.35));
  AddStop(body, 1, Darken(base, 0.6));
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  DrawSymbol(cr, cx, cy, r, colour);

  // Bounce light at the lower rim, then the specular spot.
  cairo_pattern_t* rim = cairo_pattern_create_radial(cx - (hx - cx), cy - (hy - cy), r * 0.2, cx, cy, r);
  // Transparent out to 60% of the way, then up to 35% alpha at the edge, so only a band near the
  // rim brightens.
  AddStop(rim, 0.6, 0xFFFFFF, 0);
  AddStop(rim, 1, Lighten(base, 0.5), 0.35);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, rim);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);

  // Rotating by the highlight angle plus a quarter turn and then scaling y by 0.62 squashes the
  // spot along the line to the centre. This leaves it an ellipse lying along the rim.
  cairo_save(cr);
  cairo_translate(cr, hx, hy);
  cairo_rotate(cr, highlightAngle + M_PI / 2);
  cairo_scale(cr, 1.0, 0.62);
  cairo_pattern_t* spot = cairo_pattern_create_radial(0, 0, 0, 0, 0, r * 0.42);
  AddStop(spot, 0, 0xFFFFFF, 0.95);
  AddStop(spot, 1, 0xFFFFFF, 0);
  cairo_arc(cr, 0, 0, r * 0.42, 0, 2 * M_PI);
  cairo_set_source(cr, spot);
  cairo_fill(cr);
  cairo_pattern_destroy(spot);
  cairo_restore(cr);
}

// Returns the pen advance, not the ink width, so it includes the font's trailing spacing. That is
// what DrawKeyHints needs to step x along a row.
double TextWidth(cairo_t* cr, const std::string& text, const TextLook& look) {
  cairo_save(cr);
  SelectFont(cr, look);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_restore(cr);
  return e.x_advance;
}

// Centres horizontally on the ink box: subtracting x_bearing and half the ink width puts the ink's
// middle at cx. Vertically it uses CapHalf rather than this string's extents, so different strings
// drawn at the same cy share a baseline.
void DrawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextLook& look) {
  cairo_save(cr);
  SelectFont(cr, look);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  PaintText(cr, text, cx - e.width / 2 - e.x_bearing, cy + CapHalf(cr), look);
  cairo_restore(cr);
}

// Here x is the pen start, not the left edge of the ink.
void DrawTextLeft(cairo_t* cr, const std::string& text, double x, double cy, const TextLook& look) {
  cairo_save(cr);
  SelectFont(cr, look);
  PaintText(cr, text, x, cy + CapHalf(cr), look);
  cairo_restore(cr);
}

// arms of 0 or less draws nothing, and the division by arms only happens inside the loop.
void DrawSwirl(cairo_t* cr, double cx, double cy, double radius, int arms, double alpha) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Fades out toward the rim; each arm is drawn as a soft glow, widest and faintest first.
  cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, radius * 0.05, cx, cy, radius);
  AddStop(fade, 0, 0x8FA4FF, alpha);
  AddStop(fade, 0.5, 0x5A6FE0, alpha * 0.6);
  AddStop(fade, 1, 0x2A3A9A, 0);
  for (int arm = 0; arm < arms; ++arm) {
    const double start = arm * 2 * M_PI / arms;
    cairo_new_path(cr);
    // Each arm is 121 points. Its angle turns 4.2 radians from the arm's start while its radius
    // grows from 0.06 to 1.06 of radius. The y offsets are squashed to 80%, so the swirl is an
    // ellipse.
    for (int k = 0; k <= 120; ++k) {
      const double t = k / 120.0;
      const double a = start + t * 4.2, r = radius * (0.06 + t);
      if (k == 0) cairo_move_to(cr, cx + r * cos(a), cy + r * sin(a) * 0.8);
      else cairo_line_to(cr, cx + r * cos(a), cy + r * sin(a) * 0.8);
    }
    cairo_set_source(cr, fade);
    // Four passes from widest to narrowest, each stroked into a group and painted at 35%. The
    // passes overlap most along the arm's middle, so it glows brightest there. stroke_preserve
    // keeps the path for the next width, and new_path clears it before the next arm.
    for (double width : {radius * 0.16, radius * 0.09, radius * 0.04, radius * 0.015}) {
      cairo_set_line_width(cr, width);
      cairo_push_group(cr);
      cairo_set_source(cr, fade);
      cairo_stroke_preserve(cr);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 0.35);
    }
    cairo_new_path(cr);
  }
  cairo_pattern_destroy(fade);
  cairo_restore(cr);
}

// Layer order matters: the square outer fill and gold frame, then the rounded face clipped to
// itself, then the title band, then the two rim lines over everything.
void DrawPanel(cairo_t* cr, double w, double h, double titleHeight) {
  // The dialog is presented as a plain rectangle (nothing behind it shows through), so the
  // frame is square outside and only the face inside it is rounded.
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(fill, 0, 0x2A3A9E);
  AddStop(fill, 1, 0x141B5E);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  SetColour(cr, palette::kGold, 0.9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  // The dialog blue shows as the inner face, over a faint swirl.
  RoundRect(cr, 6, 6, w - 12, h - 12, 12);
  cairo_save(cr);
  // clip_preserve keeps the rounded path for the face fill while clipping the swirl to it. The
  // restore removes the clip before the band and rims are drawn.
  cairo_clip_preserve(cr);
  cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(face, 0, Mix(0x3A52C8, Lighten(palette::kDialog, 0.12), 0.55));
  AddStop(face, 1, Mix(0x1A237A, Darken(palette::kDialog, 0.25), 0.35));
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);
  DrawSwirl(cr, w * 0.85, h * 0.8, std::max(w, h) * 0.55, 5, 0.18);
  cairo_restore(cr);

  if (titleHeight > 0) {
    RoundRect(cr, 12, 10, w - 24, titleHeight, 10);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 10, 0, 10 + titleHeight);
    AddStop(band, 0, 0x2B2F8F);
    AddStop(band, 1, 0x131863);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
  }
  RoundRect(cr, 5.5, 5.5, w - 11, h - 11, 12.5);
  SetColour(cr, palette::kGold, 0.75);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // A 1-pixel line on a .5 coordinate covers exactly one pixel row instead of blurring across two.
  RoundRect(cr, 7.5, 7.5, w - 15, h - 15, 11);
  SetColour(cr, 0xFFFFFF, 0.22);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Walks the hints twice: first to find the row's total width for centring, then to draw. Each hint
// takes key width + 14 + 6 + action width, plus 26 before the next one. A key of 30 and an action
// of 20 make 70, so the row starts at (w − 70)/2. An empty list draws only the band.
void DrawKeyHints(cairo_t* cr, double w, double y, double h,
                  std::initializer_list<std::pair<const char*, const char*>> hints) {
  RoundRect(cr, 12, y, w - 24, h, 10);
  SetColour(cr, 0x131863, 0.8);
  cairo_fill_preserve(cr);
  SetColour(cr, 0xFFFFFF, 0.12);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  TextLook key;
  key.size = 11;
  key.colour = palette::kNightDeep;
  key.shadow = 0;
  TextLook action;
  action.size = 12;
  action.bold = false;
  action.colour = palette::kPaleCyan;
  action.shadow = 1;
  constexpr double kCapPad = 7, kGap = 6, kBetween = 26;
  // Measure the whole row first so it can be centred.
  double total = 0;
  for (const auto& [name, what] : hints)
    total += TextWidth(cr, name, key) + 2 * kCapPad + kGap + TextWidth(cr, what, action) + kBetween;
  total -= kBetween;
  double x = (w - total) / 2;
  const double cy = y + h / 2;
  for (const auto& [name, what] : hints) {
    const double capWidth = TextWidth(cr, name, key) + 2 * kCapPad;
    // Each keycap is 16 high, centred on the band's middle line, and as wide as its text plus 7 on
    // each side.
    RoundRect(cr, x, cy - 8, capWidth, 16, 4);
    SetColour(cr, palette::kPaleCyan, 0.85);
    cairo_fill(cr);
    DrawText(cr, name, x + capWidth / 2, cy, key);
    x += capWidth + kGap;
    DrawTextLeft(cr, what, x, cy, action);
    x += TextWidth(cr, what, action) + kBetween;
  }
}

// The radius is half the height, so both ends are semicircles. For hover, three halo rings are
// filled widest first at 16% each, so they stack into a glow that darkens toward the body.
void DrawPill(cairo_t* cr, double x, double y, double w, double h, Look look,
              const std::string& label, double fontSize) {
  const double r = h / 2;
  if (look == kHover) {
    for (int k = 3; k >= 1; --k) {
      RoundRect(cr, x - k, y - k, w + 2 * k, h + 2 * k, r + k);
      SetColour(cr, palette::kPaleCyan, 0.16);
      cairo_fill(cr);
    }
  }
  const int top = look == kHover ? 0x6F8CFF : look == kPressed ? 0x2A3CA8 : 0x4A66E8;
  const int bottom = look == kHover ? 0x2F3FB8 : look == kPressed ? 0x141C66 : 0x1E2A8E;
  cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + h);
  // Pressed swaps the gradient's ends, putting the dark colour on top. Together with the missing
  // gloss, the dimmer border, no shadow and the label moved down 1 pixel, this makes the button
  // look pushed in.
  AddStop(body, 0, look == kPressed ? bottom : top);
  AddStop(body, 1, look == kPressed ? top : bottom);
  RoundRect(cr, x, y, w, h, r);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  if (look != kPressed) {
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y, 0, y + h * 0.55);
    AddStop(gloss, 0, 0xFFFFFF, look == kHover ? 0.5 : 0.38);
    AddStop(gloss, 1, 0xFFFFFF, 0.04);
    RoundRect(cr, x + 3, y + 2, w - 6, h * 0.5, r * 0.8);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
  }
  // The 1.5-wide border is inset by half its width so the whole stroke stays inside the pill's
  // edge.
  RoundRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, r - 0.75);
  SetColour(cr, look == kHover ? palette::kGold : Mix(palette::kGold, 0x8090FF, 0.45),
            look == kPressed ? 0.6 : 0.95);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);

  TextLook text;
  text.size = fontSize;
  text.colour = look == kHover ? 0xFFFFFF : palette::kPaleCyan;
  text.shadow = look == kPressed ? 0 : 1;
  text.outline = 0.8;
  text.outlineColour = 0x0A0F40;
  DrawText(cr, label, x + w / 2, y + h / 2 + (look == kPressed ? 1 : 0), text);
}

}  // namespace assetgen
