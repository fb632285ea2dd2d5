// Balls in their four sizes, their shadows, the portals, the chain links and the score digits.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "tools/assetgen/ArtKit.h"
#include "tools/assetgen/ArtRoutines.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {
namespace {

// Pictures are stored as BGR plus a separate alpha plane; every Canvas-drawn picture here is taken
// in that form.
constexpr int kAlpha = clipfile::kRawAlpha;

// Draws one sphere centred on a square canvas of side `size`; `angle` sets where DrawSphere puts
// the highlight, which DrawHighBall turns to make the ball spin.
clipfile::Picture Sphere(int size, double r, int colour, double glow, double angle = -2.35) {
  Canvas canvas(size, size);
  DrawSphere(canvas.Cr(), size / 2.0, size / 2.0, r, colour, glow, angle);
  return canvas.Take(kAlpha);
}

// The hover look: brighter, with a pale ring that pulses so a movable ball stands out.
clipfile::Picture HoverBall(int colour, int step) {
  Canvas canvas(44, 44);
  cairo_t* cr = canvas.Cr();
  DrawSphere(cr, 22, 22, 20.5, colour, 0.45, -2.35 + 0.12 * step);
  // DrawBall passes steps 0, 1, 2, 1, so the ring alpha goes 0.55, 0.68, 0.81, 0.68 and the
  // four-frame hover loop swells and eases back.
  const double pulse = 0.55 + 0.13 * step;
  // Radius 19.6 keeps the ring just inside the ball's 20.5 edge on the 44 px canvas.
  cairo_arc(cr, 22, 22, 19.6, 0, 2 * M_PI);
  SetColour(cr, palette::kPaleCyan, pulse);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  return canvas.Take(kAlpha);
}

clipfile::Picture SelectedBall(int colour) {
  Canvas canvas(44, 44);
  cairo_t* cr = canvas.Cr();
  DrawSphere(cr, 22, 22, 20.5, colour, 0.25);
  cairo_arc(cr, 22, 22, 19.5, 0, 2 * M_PI);
  SetColour(cr, palette::kGold, 0.95);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  return canvas.Take(kAlpha);
}

// Twelve rays around a glowing core, centred at 28 on a 56 px canvas.
clipfile::Picture Burst(int colour) {
  Canvas canvas(56, 56);
  cairo_t* cr = canvas.Cr();
  const int base = BallColour(colour);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6 + 0.2;
    // Odd rays are shorter and thinner (to 22, width 2) than even ones (to 27, width 3), so the
    // spikes alternate.
    const double inner = 14, outer = k % 2 ? 22 : 27;
    cairo_move_to(cr, 28 + inner * cos(a), 28 + inner * sin(a));
    cairo_line_to(cr, 28 + outer * cos(a), 28 + outer * sin(a));
    SetColour(cr, Lighten(base, 0.5), 0.85);
    cairo_set_line_width(cr, k % 2 ? 2 : 3);
    cairo_stroke(cr);
  }
  // The gradient runs from white at the centre to fully transparent ball colour at radius 21, so
  // the core has no hard edge.
  cairo_pattern_t* core = cairo_pattern_create_radial(28, 28, 0, 28, 28, 21);
  AddStop(core, 0, 0xFFFFFF, 1);
  AddStop(core, 0.35, Lighten(base, 0.7), 0.95);
  AddStop(core, 0.8, base, 0.7);
  AddStop(core, 1, base, 0);
  cairo_arc(cr, 28, 28, 21, 0, 2 * M_PI);
  cairo_set_source(cr, core);
  cairo_fill(cr);
  cairo_pattern_destroy(core);
  return canvas.Take(kAlpha);
}

// Shadows are black with alpha 0..94 only: the game adds 160 to every shadow pixel's alpha, so
// anything above 94 would vanish. 255 outside.
clipfile::Picture SoftDisc(int size, double radius, double soft, int strongest) {
  // Built pixel by pixel rather than on a Canvas: BGR stays all zero (black), and only the alpha
  // plane is written.
  clipfile::Picture picture;
  picture.width = picture.height = size;
  picture.type = kAlpha;
  picture.bgr.assign(size_t(size) * size * 3, 0);
  picture.alpha.assign(size_t(size) * size, 255);
  // Centre between pixels: for size 44, c is 21.5.
  const double c = (size - 1) / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x - c, y - c);
      // t is 0 at distance `radius` and reaches 1 at `radius - soft`; the smoothstep on the next
      // line softens both ends of that ramp.
      const double t = std::clamp((radius - d) / soft, 0.0, 1.0);
      const double cover = t * t * (3 - 2 * t);
      // Pixels with under 4% cover keep 255, the outside value.
      if (cover < 0.04) continue;
      // Full cover gives `strongest` and the rim rises toward 94. For example, strongest 22 with
      // cover 0.5 gives 22 + 72 × 0.5 = 58.
      picture.alpha[size_t(y) * size + x] = uint8_t(std::lround(strongest + (94 - strongest) * (1 - cover)));
    }
  return picture;
}

}  // namespace

clipfile::Frame MakeFrame(int picture, int offsetX, int offsetY, int action, int param1, int param2) {
  clipfile::Frame frame;
  frame.pictureIndex = picture;
  frame.offsetX = offsetX;
  frame.offsetY = offsetY;
  // Every frame starts with colour key -2; Looks and DrawPlayButton overwrite it where they need
  // to.
  frame.colourKey = -2;
  frame.action = action;
  frame.param1 = param1;
  frame.param2 = param2;
  return frame;
}

// Sequence i shows picture i in a single frame.
clipfile::File Looks(std::vector<clipfile::Picture> pictures, int colourKey) {
  clipfile::File file;
  for (size_t i = 0; i < pictures.size(); ++i) {
    clipfile::Sequence sequence;
    sequence.frames.push_back(MakeFrame(int(i)));
    sequence.frames.back().colourKey = colourKey;
    file.sequences.push_back(sequence);
  }
  // The pictures are moved in only after the loop, because the loop reads their count.
  file.pictures = std::move(pictures);
  return file;
}

clipfile::File Single(clipfile::Picture picture) {
  clipfile::File file;
  file.pictures.push_back(std::move(picture));
  file.sequences.push_back({{MakeFrame(0)}});
  return file;
}

// The pictures are 0 idle, 1 to 4 hover and 5 selected. The sequences are 0 still, 1 hover and 2
// bounce.
clipfile::File DrawBall(int colour) {
  clipfile::File file;
  file.pictures.push_back(Sphere(44, 20.5, colour, 0));
  for (int step = 0; step < 4; ++step) file.pictures.push_back(HoverBall(colour, step < 3 ? step : 1));
  file.pictures.push_back(SelectedBall(colour));
  file.sequences.push_back({{MakeFrame(0)}});
  clipfile::Sequence hover;
  for (int step = 0; step < 4; ++step) hover.frames.push_back(MakeFrame(1 + step));
  file.sequences.push_back(hover);
  // Selected or travelling: a bounce on one shared picture.
  clipfile::Sequence bounce;
  // The ball rises to 5 px above its place and comes back down over eight frames.
  for (int dy : {0, -2, -4, -5, -5, -4, -2, 0}) bounce.frames.push_back(MakeFrame(5, 0, dy));
  file.sequences.push_back(bounce);
  return file;
}

clipfile::File DrawLiftedBall(int colour) {
  clipfile::File file;
  file.pictures.push_back(Sphere(44, 20.5, colour, 0));
  // Offsets of -2 keep the 48 px ball centred where the 44 px one was: (48 − 44) / 2 = 2.
  file.pictures.push_back(Sphere(48, 22.5, colour, 0.3));
  file.pictures.push_back(Burst(colour));
  file.sequences.push_back({{MakeFrame(0)}});
  file.sequences.push_back({{MakeFrame(1, -2, -2)}});
  // The 56 px burst needs an offset of (56 − 44) / 2 = 6 to share the same centre.
  file.sequences.push_back({{MakeFrame(2, -6, -6)}});
  return file;
}

clipfile::File DrawHighBall(int colour) {
  clipfile::File file;
  // A bigger ball (nearer the eye) whose highlight turns: it spins in the air.
  for (int k = 0; k < 6; ++k) file.pictures.push_back(Sphere(52, 24, colour, 0.15, -2.35 + k * M_PI / 3));
  // Offsets of -4 centre the 52 px picture over the 44 px ball. The first two sequences are the
  // same still picture.
  file.sequences.push_back({{MakeFrame(0, -4, -4)}});
  file.sequences.push_back({{MakeFrame(0, -4, -4)}});
  clipfile::Sequence spin;
  for (int k = 0; k < 6; ++k) spin.frames.push_back(MakeFrame(k, -4, -4));
  file.sequences.push_back(spin);
  return file;
}

clipfile::File DrawSmallBall(int colour) { return Single(Sphere(18, 8.2, colour, 0)); }

clipfile::File DrawShadow(int variant) {
  // Variant 1 and variant 2 get their own discs; any other value falls through to the default
  // shadow.
  if (variant == 1) return Single(SoftDisc(46, 22, 9, 22));
  if (variant == 2) return Single(SoftDisc(40, 19, 11, 40));
  return Single(SoftDisc(44, 21, 5, 0));
}

clipfile::File DrawPortal(int colour) {
  clipfile::File file;
  clipfile::Sequence sequence;
  const int base = BallColour(colour);
  for (int k = 0; k < 12; ++k) {
    Canvas canvas(26, 30);
    cairo_t* cr = canvas.Cr();
    // 0 dark, 1-4 igniting, 5-11 lit and turning. Dark, it is the same portal asleep: a hole with
    // a rim and a dim, still swirl in its colour, so it never reads as a ball.
    const double light = k == 0 ? 0 : k < 5 ? k / 5.0 : 1;
    cairo_save(cr);
    cairo_translate(cr, 13, 15);
    // The y scale turns the radius-12 circle into an ellipse 24 wide and 28 tall, centred in the
    // 26×30 canvas.
    cairo_scale(cr, 1, 14.0 / 12.0);
    cairo_pattern_t* body = cairo_pattern_create_radial(0, 0, 0, 0, 0, 12);
    // The darkening falls as light rises (0.92 down to 0.42 at the centre), so the body brightens
    // while the portal ignites.
    AddStop(body, 0, Darken(base, 0.92 - 0.5 * light));
    AddStop(body, 0.7, Darken(base, 0.75 - 0.45 * light));
    AddStop(body, 1, Darken(base, 0.55 - 0.4 * light));
    cairo_arc(cr, 0, 0, 12, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Lit frames turn 2π/21 each. Seven lit frames (5 to 11) add up to 2π/3, the spacing of the
    // three arms, so the frame after 11 would match frame 5 and the loop has no jump.
    const double turn = k >= 5 ? (k - 5) * 2 * M_PI / 21 : k * 0.3;
    const int arms = Mix(Darken(base, 0.15), Lighten(base, 0.65), light);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int arm = 0; arm < 3; ++arm)
      for (int s = 0; s < 12; ++s) {
        // Each arm is drawn as 12 separate segments whose radius grows with t and whose angle
        // sweeps 3.2 rad, so alpha and width can grow along the arm.
        const double t = s / 12.0, t2 = (s + 1) / 12.0;
        const double a1 = turn + arm * 2 * M_PI / 3 + t * 3.2, a2 = turn + arm * 2 * M_PI / 3 + t2 * 3.2;
        cairo_move_to(cr, 10.5 * t * cos(a1), 10.5 * t * sin(a1));
        cairo_line_to(cr, 10.5 * t2 * cos(a2), 10.5 * t2 * sin(a2));
        SetColour(cr, arms, (0.45 + 0.5 * light) * (0.35 + 0.6 * t));
        cairo_set_line_width(cr, 1 + 1.6 * t);
        cairo_stroke(cr);
      }
    // The rim: a ring in the portal's colour, dull while dark, bright once lit.
    cairo_arc(cr, 0, 0, 11.2, 0, 2 * M_PI);
    SetColour(cr, Mix(Darken(base, 0.25), Lighten(base, 0.35), light), 0.95);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // A white spark of radius 2.5 × light appears only once ignition starts.
    if (light > 0) {
      cairo_arc(cr, 0, 0, 2.5 * light, 0, 2 * M_PI);
      SetColour(cr, 0xFFFFFF, 0.9 * light);
      cairo_fill(cr);
    }
    // Restoring the state drops the translate and scale before the canvas is taken.
    cairo_restore(cr);
    file.pictures.push_back(canvas.Take(kAlpha));
    sequence.frames.push_back(MakeFrame(k));
  }
  // The lit swirl loops from frame 5, never back through the dark frame.
  sequence.frames.back().action = 3;
  sequence.frames.back().param1 = 5;
  sequence.frames.back().param2 = -1;
  file.sequences.push_back(sequence);
  return file;
}

clipfile::File DrawBridge(const std::string& direction) {
  // Ball centres in the link's placement coordinates, and the box drawn around their midpoint.
  double ax = -20, ay = 2, bx = 25, by = 2, boxX = -7, boxY = -3;
  int w = 20, h = 10;
  // Any direction other than "v", "dr" or "dl" keeps the horizontal values above.
  if (direction == "v") { ax = 2; ay = -21; bx = 2; by = 24; boxX = -3; boxY = -8; w = 10; h = 20; }
  if (direction == "dr") { ax = -9; ay = -19; bx = 13.5; by = 19; boxX = -8; boxY = -10; w = 20; h = 20; }
  if (direction == "dl") { ax = 13; ay = -18; bx = -9.5; by = 20; boxX = -8; boxY = -9; w = 20; h = 20; }
  clipfile::File file;
  for (int colour = 0; colour < 6; ++colour) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.Cr();
    // Shifting by the negative box corner puts the box's top-left at the canvas origin; the frame
    // offset at placement shifts it back.
    cairo_translate(cr, -boxX, -boxY);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    // Only the 3-4 px gap between the two balls shows, so the link is wide and bright-cored.
    SetColour(cr, Darken(BallColour(colour), 0.3));
    cairo_set_line_width(cr, 10);
    // Preserving the path lets the narrower bright core be stroked over the same line.
    cairo_stroke_preserve(cr);
    SetColour(cr, Lighten(BallColour(colour), 0.6), 0.95);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    file.pictures.push_back(canvas.Take(kAlpha));
    // The picture index and the sequence index both equal the colour, 0 to 5.
    file.sequences.push_back({{MakeFrame(colour, int(boxX), int(boxY))}});
  }
  return file;
}

clipfile::File DrawDigit(int digit) {
  clipfile::File file;
  clipfile::Sequence sequence;
  const char text[2] = {char('0' + digit), 0};
  // The glyph starts 17 px above its resting centre and drops into place over four frames.
  const int shifts[4] = {-17, -10, -4, 0};
  for (int k = 0; k < 4; ++k) {
    Canvas canvas(26, 24);
    TextLook look;
    look.size = 22;
    look.colour = palette::kGold;
    look.shadow = 0;
    look.outline = 1.3;
    look.outlineColour = 0x1A1440;
    // Drawing into a group lets the outline and fill fade together, so their overlap does not show
    // through.
    cairo_push_group(canvas.Cr());
    DrawText(canvas.Cr(), text, 13, 12 + shifts[k], look);
    cairo_pop_group_to_source(canvas.Cr());
    // The alpha goes 0.4, 0.6, 0.8 and then 1.0 as the digit lands.
    cairo_paint_with_alpha(canvas.Cr(), 0.4 + 0.2 * k);
    file.pictures.push_back(canvas.Take(kAlpha));
    sequence.frames.push_back(MakeFrame(k));
  }
  // The digit rolls in once and then stays.
  sequence.frames.back().action = 1;
  file.sequences.push_back(sequence);
  return file;
}

}  // namespace assetgen
