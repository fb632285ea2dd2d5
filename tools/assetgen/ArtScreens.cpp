// Large opaque pictures: the intro, the game window's backdrop, the two board trays and the
// dialog backgrounds with their questions and labels baked in.
#include <cairo.h>

#include <cmath>

#include "tools/assetgen/ArtKit.h"
#include "tools/assetgen/ArtRoutines.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {
namespace {

constexpr int kJpeg = clipfile::kJpeg;

void NightSky(cairo_t* cr, double w, double h, double cx, double cy) {
  cairo_pattern_t* sky = cairo_pattern_create_radial(cx, cy, 10, cx, cy, std::hypot(w, h) * 0.6);
  AddStop(sky, 0, 0x24307E);
  AddStop(sky, 0.55, palette::kNight);
  AddStop(sky, 1, palette::kNightDeep);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
}

void Tray(cairo_t* cr) {
  cairo_pattern_t* tray = cairo_pattern_create_linear(0, 0, 0, 552);
  AddStop(tray, 0, 0x222C7C);
  AddStop(tray, 1, 0x121856);
  cairo_set_source(cr, tray);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(tray);
}

int HexOff(int i) { return i < 6 ? 6 - i : i - 6; }
int HexStart(int i) { return i < 6 ? 6 - i : 0; }

TextLook Heading(double size) {
  TextLook look;
  look.family = "Liberation Serif";
  look.italic = true;
  look.size = size;
  look.colour = palette::kGold;
  look.outline = 0.8;
  look.outlineColour = 0x101040;
  return look;
}

TextLook Label(double size) {
  TextLook look;
  look.size = size;
  look.colour = palette::kPaleCyan;
  look.shadow = 1.2;
  return look;
}

void Lines(cairo_t* cr, std::initializer_list<const char*> lines, double cx, double y, double pitch,
           double size) {
  for (const char* line : lines) {
    DrawText(cr, line, cx, y, Label(size));
    y += pitch;
  }
}

void Inset(cairo_t* cr, double x, double y, double w, double h, int colour, double alpha) {
  RoundRect(cr, x, y, w, h, 8);
  SetColour(cr, colour, alpha);
  cairo_fill_preserve(cr);
  SetColour(cr, 0xFFFFFF, 0.18);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

void PortalCentre(int k, double& x, double& y) {
  static const double centres[6][2] = {{300, 28}, {502, 142}, {502, 370}, {300, 484}, {97, 370}, {97, 142}};
  x = centres[k][0];
  y = centres[k][1];
}

void DrawWell(void* cairoContext, double cx, double cy) {
  cairo_t* cr = static_cast<cairo_t*>(cairoContext);
  cairo_pattern_t* well = cairo_pattern_create_linear(cx, cy - 19, cx, cy + 19);
  AddStop(well, 0, 0x05081E);
  AddStop(well, 1, 0x1C2468);
  cairo_arc(cr, cx, cy, 19, 0, 2 * M_PI);
  cairo_set_source(cr, well);
  cairo_fill(cr);
  cairo_pattern_destroy(well);
  cairo_arc(cr, cx, cy, 19.5, 0.15 * M_PI, 0.85 * M_PI);
  SetColour(cr, 0x6F8CFF, 0.35);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

clipfile::File DrawIntro() {
  Canvas canvas(400, 400);
  cairo_t* cr = canvas.Cr();
  NightSky(cr, 400, 400, 200, 190);
  DrawSwirl(cr, 200, 190, 190, 6, 0.5);
  // The six colours spiralling into the vortex, shrinking as they fall in.
  for (int k = 0; k < 30; ++k) {
    const double t = k / 30.0;
    const double a = k * 0.95;
    const double r = 150 * (1 - t) + 12;
    DrawSphere(cr, 200 + r * cos(a), 190 + r * sin(a) * 0.8, 15 * (1 - t) + 3, k % 6);
  }
  cairo_pattern_t* core = cairo_pattern_create_radial(200, 190, 0, 200, 190, 40);
  AddStop(core, 0, 0xFFFFFF, 0.9);
  AddStop(core, 0.3, palette::kPaleCyan, 0.5);
  AddStop(core, 1, palette::kPaleCyan, 0);
  cairo_arc(cr, 200, 190, 40, 0, 2 * M_PI);
  cairo_set_source(cr, core);
  cairo_fill(cr);
  cairo_pattern_destroy(core);
  DrawText(cr, "Vortaline", 200, 40, Heading(50));
  DrawText(cr, "a Quillmarsh game", 200, 322, Label(17));
  // Behind the version line the program writes at (170, 355).
  cairo_rectangle(cr, 0, 345, 400, 35);
  SetColour(cr, palette::kNightDeep, 0.85);
  cairo_fill(cr);
  return Single(canvas.Take(kJpeg));
}

clipfile::File DrawBackdrop() {
  Canvas canvas(800, 600);
  cairo_t* cr = canvas.Cr();
  NightSky(cr, 800, 600, 386, 298);
  DrawSwirl(cr, 386, 298, 420, 7, 0.35);

  // Title strip: it drags the window.
  cairo_rectangle(cr, 0, 0, 800, 21);
  SetColour(cr, 0x080C2C);
  cairo_fill(cr);
  cairo_move_to(cr, 0, 20.5);
  cairo_line_to(cr, 800, 20.5);
  SetColour(cr, palette::kGold, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  TextLook title = Heading(15);
  title.outline = 0;
  DrawTextLeft(cr, "Vortaline", 10, 10, title);
  for (int x = 100; x < 640; x += 6) {
    cairo_arc(cr, x, 7, 1, 0, 2 * M_PI);
    cairo_arc(cr, x + 3, 13, 1, 0, 2 * M_PI);
    SetColour(cr, 0x6F8CFF, 0.35);
    cairo_fill(cr);
  }

  // Side columns: the game-kind boxes on the left, score and menu on the right.
  Inset(cr, 2, 24, 104, 574, 0x0A0E30, 0.45);
  Inset(cr, 668, 24, 130, 574, 0x0A0E30, 0.45);
  DrawText(cr, "Score", 733, 47, Label(15));
  Inset(cr, 677, 61, 114, 31, palette::kNightDeep, 0.9);
  DrawText(cr, "Next", 733, 108, Label(14));
  Inset(cr, 681, 119, 106, 30, palette::kNightDeep, 0.7);
  DrawText(cr, "Moves", 733, 158, Label(14));
  Inset(cr, 681, 169, 106, 30, palette::kNightDeep, 0.7);

  // Under the hexagonal board's portal holes: the same empty well, so boards without portals
  // look whole.
  for (int k = 0; k < 6; ++k) {
    double x, y;
    PortalCentre(k, x, y);
    cairo_arc(cr, kHexBoardX + x, kHexBoardY + y, 21, 0, 2 * M_PI);
    SetColour(cr, 0x1A2270);
    cairo_fill(cr);
    DrawWell(cr, kHexBoardX + x, kHexBoardY + y);
  }
  return Single(canvas.Take(kJpeg));
}

clipfile::File DrawSquareBoard() {
  Canvas canvas(552, 552);
  cairo_t* cr = canvas.Cr();
  cairo_rectangle(cr, 0, 0, 552, 552);
  Tray(cr);
  cairo_new_path(cr);
  RoundRect(cr, 1.5, 1.5, 549, 549, 6);
  SetColour(cr, palette::kGold, 0.55);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) DrawWell(cr, 28 + 45 * i, 28 + 45 * j);
  return Single(canvas.Take(kJpeg));
}

clipfile::File DrawHexBoard() {
  Canvas canvas(600, 512);
  cairo_t* cr = canvas.Cr();
  // The hexagon through the six corner cells, widened to take in their wells.
  const double corners[6][2] = {{165, 28}, {435, 28}, {570, 256}, {435, 484}, {165, 484}, {30, 256}};
  for (int k = 0; k < 6; ++k)
    if (k == 0) cairo_move_to(cr, corners[k][0], corners[k][1]);
    else cairo_line_to(cr, corners[k][0], corners[k][1]);
  cairo_close_path(cr);
  // Gold rim first, the tray inside it: the outline lies 26..28 px out from the corner cells.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 56);
  SetColour(cr, Mix(palette::kGold, 0x222C7C, 0.3));
  cairo_fill_preserve(cr);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 52);
  cairo_pattern_t* tray = cairo_pattern_create_linear(0, 0, 0, 512);
  AddStop(tray, 0, 0x222C7C);
  AddStop(tray, 1, 0x121856);
  cairo_set_source(cr, tray);
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  cairo_pattern_destroy(tray);
  for (int i = 0; i < 13; ++i)
    for (int j = HexStart(i); j < HexStart(i) + 13 - HexOff(i); ++j)
      DrawWell(cr, 8 + (45 * HexOff(i)) / 2 + 45 * (j - HexStart(i)) + 22, 6 + 38 * i + 22);
  // Holes at the six portal cells: the portals lie behind this board.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  for (int k = 0; k < 6; ++k) {
    double x, y;
    PortalCentre(k, x, y);
    cairo_arc(cr, x, y, 18.5, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  return Single(canvas.Take(clipfile::kJpegAlpha));
}

clipfile::File DrawDialog(const ManifestRow& row) {
  const double w = row.width, h = row.height;
  const std::string& which = row.arg;
  Canvas canvas(row.width, row.height);
  cairo_t* cr = canvas.Cr();
  DrawPanel(cr, w, h, 28);
  const double cx = w / 2;
  if (which == "quit") {
    DrawText(cr, "Quit", cx, 24, Heading(21));
    Lines(cr, {"Quit the game?"}, cx, 88, 0, 20);
  } else if (which == "new") {
    DrawText(cr, "New game", cx, 24, Heading(21));
    Lines(cr, {"Start a new game?", "The current game will be lost."}, cx, 76, 28, 17);
  } else if (which == "clear") {
    DrawText(cr, "High scores", cx, 24, Heading(21));
    Lines(cr, {"Clear the high scores", "of this game and level?"}, cx, 100, 30, 19);
  } else if (which == "gameover") {
    DrawText(cr, "Game over", cx, 23, Heading(22));
    Inset(cr, 40, 40, w - 80, 84, palette::kNightDeep, 0.45);
  } else if (which == "options") {
    DrawText(cr, "Options", cx, 24, Heading(21));
    DrawTextLeft(cr, "Level", 30, 60, Heading(16));
    const char* levels[3] = {"Novice", "Expert", "Master"};
    const int ys[3] = {78, 130, 180};
    for (int k = 0; k < 3; ++k) DrawTextLeft(cr, levels[k], 114, ys[k] + 17, Label(17));
    DrawTextLeft(cr, "Game speed", 30, 260, Heading(16));
    DrawTextLeft(cr, "slow", 48, 320, Label(10));
    DrawTextLeft(cr, "fast", 162, 320, Label(10));
    DrawTextLeft(cr, "Sound", 100, 341, Label(17));
    DrawTextLeft(cr, "Autosave", 100, 381, Label(17));
  } else if (which == "top10") {
    DrawText(cr, "Hall of fame", cx, 24, Heading(20));
    Inset(cr, 8, 42, w - 16, 410, 0x02030C, 0.92);
    for (int i = 0; i < 10; ++i) {
      TextLook rank = Label(13);
      rank.colour = Mix(palette::kGold, palette::kPaleCyan, i / 10.0);
      DrawTextLeft(cr, std::to_string(i + 1) + ".", 14, 81 + 39 * i + 10, rank);
      if (i > 0) {
        cairo_move_to(cr, 14, 81 + 39 * i - 9.5);
        cairo_line_to(cr, w - 14, 81 + 39 * i - 9.5);
        SetColour(cr, 0x6F8CFF, 0.18);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      }
    }
  } else if (which == "help") {
    DrawText(cr, "How to play Vortaline", cx, 24, Heading(21));
    // The text panel is exactly the help text's background colour, so its edges blend in.
    RoundRect(cr, 26, 44, 642, 396, 10);
    SetColour(cr, palette::kHelpPanel);
    cairo_fill_preserve(cr);
    SetColour(cr, palette::kGold, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A footer band under the play button: its edge pixels were blended toward this colour.
    RoundRect(cr, 12, 444, w - 24, 42, 10);
    SetColour(cr, 0x1E2778);
    cairo_fill(cr);
  }
  return Single(canvas.Take(kJpeg));
}

}  // namespace assetgen
