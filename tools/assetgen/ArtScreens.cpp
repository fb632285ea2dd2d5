// Large opaque pictures: the intro, the game window's backdrop, the two board trays and the
// dialog backgrounds with their questions and labels baked in.
#include <cairo.h>

#include <cmath>

#include "tools/assetgen/ArtKit.h"
#include "tools/assetgen/ArtRoutines.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/IntroLayout.h"

namespace assetgen {
namespace {

constexpr int kJpeg = clipfile::kJpeg;
// How far the hexagonal board's rim reaches out from its corner cells' centres, and the gap the
// side panels keep from it.
constexpr double kHexRim = 28, kHexClearance = 4;
// The centre line of the right column's buttons and score digits.
constexpr double kMenuCentre = 736;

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

// The one name of the high-score table on every picture: the button, the dialog, the question.
constexpr const char* kTableName = "Top 10";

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

// The hexagon through the six corner cells' centres, pushed out by outset with round corners,
// as the current path; (dx, dy) is where the board stands.
void HexOutline(cairo_t* cr, double dx, double dy, double outset) {
  static const double corners[6][2] = {{165, 28}, {435, 28}, {570, 256}, {435, 484}, {165, 484}, {30, 256}};
  // Clockwise on the screen: each side's outward normal is its direction turned back a quarter.
  auto normal = [](int side) {
    const double* a = corners[side % 6];
    const double* b = corners[(side + 1) % 6];
    return std::atan2(b[1] - a[1], b[0] - a[0]) - M_PI / 2;
  };
  cairo_new_path(cr);
  for (int k = 0; k < 6; ++k)
    cairo_arc(cr, dx + corners[k][0], dy + corners[k][1], outset, normal(k + 5), normal(k));
  cairo_close_path(cr);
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
  const double cx = kIntroCentreX, cy = kIntroCentreY;
  NightSky(cr, 400, 400, cx, cy);
  DrawSwirl(cr, cx, cy, 190, 6, 0.5);
  for (int k = 0; k < kIntroBalls; ++k) {
    const IntroBall ball = IntroBallAt(k);
    DrawSphere(cr, ball.x, ball.y, ball.r, ball.colour);
  }
  cairo_pattern_t* core = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 40);
  AddStop(core, 0, 0xFFFFFF, 0.9);
  AddStop(core, 0.3, palette::kPaleCyan, 0.5);
  AddStop(core, 1, palette::kPaleCyan, 0);
  cairo_arc(cr, cx, cy, 40, 0, 2 * M_PI);
  cairo_set_source(cr, core);
  cairo_fill(cr);
  cairo_pattern_destroy(core);
  DrawText(cr, "Vortaline", 200, 40, Heading(50));
  DrawText(cr, "a Quillmarsh game", 200, kIntroTaglineY, Label(17));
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

  // Side columns: the game-kind boxes on the left, score and menu on the right. They give way
  // to the hexagonal board's tips, which reach past both square-board edges.
  cairo_push_group(cr);
  Inset(cr, 2, 24, 104, 574, 0x0A0E30, 0.45);
  Inset(cr, 670, 24, 128, 574, 0x0A0E30, 0.45);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  HexOutline(cr, kHexBoardX, kHexBoardY, kHexRim + kHexClearance);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  RoundRect(cr, 2, 24, 104, 574, 8);
  RoundRect(cr, 670, 24, 128, 574, 8);
  cairo_clip(cr);
  HexOutline(cr, kHexBoardX, kHexBoardY, kHexRim + kHexClearance + 0.5);
  SetColour(cr, 0xFFFFFF, 0.18);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_reset_clip(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // Labels and wells centred on the score digits and the menu (x 735..736).
  DrawText(cr, "Score", kMenuCentre, 50, Label(14));
  Inset(cr, 678, 61, 114, 31, palette::kNightDeep, 0.9);
  DrawText(cr, "Next", kMenuCentre, 108, Label(14));
  Inset(cr, 683, 119, 104, 30, palette::kNightDeep, 0.7);
  DrawText(cr, "Moves", kMenuCentre, 158, Label(14));
  Inset(cr, 683, 169, 104, 30, palette::kNightDeep, 0.7);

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
  // The hexagon through the six corner cells, widened to take in their wells: gold rim first,
  // the tray inside it.
  HexOutline(cr, 0, 0, kHexRim);
  SetColour(cr, Mix(palette::kGold, 0x222C7C, 0.3));
  cairo_fill(cr);
  HexOutline(cr, 0, 0, kHexRim - 2);
  cairo_pattern_t* tray = cairo_pattern_create_linear(0, 0, 0, 512);
  AddStop(tray, 0, 0x222C7C);
  AddStop(tray, 1, 0x121856);
  cairo_set_source(cr, tray);
  cairo_fill(cr);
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

// The game-over dialog's two looks: with the name entry (the score panel short, the entry under
// it, OK and Cancel) and without (the panel filling the room down to a lone OK, both keys OK).
// Both panels keep a gap under the title band (y 10..38); the dialog places its clips to match.
namespace {

clipfile::Picture DrawGameOver(const ManifestRow& row, bool entry) {
  const double w = row.width, h = row.height;
  Canvas canvas(row.width, row.height);
  cairo_t* cr = canvas.Cr();
  DrawPanel(cr, w, h, 28);
  DrawText(cr, "Game over", w / 2, 23, Heading(22));
  if (entry) {
    Inset(cr, 40, 44, w - 80, 54, palette::kNightDeep, 0.45);
    DrawKeyHints(cr, w, 222, 28, {{"Enter", "OK"}, {"Esc", "Cancel"}});
  } else {
    Inset(cr, 40, 48, w - 80, 104, palette::kNightDeep, 0.45);
    DrawKeyHints(cr, w, 222, 28, {{"Enter", "OK"}, {"Esc", "OK"}});
  }
  return canvas.Take(kJpeg);
}

}  // namespace

clipfile::File DrawDialog(const ManifestRow& row) {
  const double w = row.width, h = row.height;
  const std::string& which = row.arg;
  if (which == "gameover") return Looks({DrawGameOver(row, true), DrawGameOver(row, false)});
  Canvas canvas(row.width, row.height);
  cairo_t* cr = canvas.Cr();
  DrawPanel(cr, w, h, 28);
  const double cx = w / 2;
  if (which == "quit") {
    // The buttons stand on the line y 170; the key hints fill the band below them.
    DrawText(cr, "Quit", cx, 24, Heading(21));
    Lines(cr, {"Quit the game?"}, cx, 86, 0, 20);
    DrawKeyHints(cr, w, 186, 30, {{"Enter", "OK"}, {"Esc", "Cancel"}});
  } else if (which == "new") {
    DrawText(cr, "New game", cx, 24, Heading(21));
    Lines(cr, {"Start a new game?", "The current game will be lost."}, cx, 72, 28, 17);
    DrawKeyHints(cr, w, 186, 30, {{"Enter", "OK"}, {"Esc", "Cancel"}});
  } else if (which == "clear") {
    // The buttons stand on the line y 230, too near the bottom for a band under them: the key
    // hints sit between the question and the buttons.
    DrawText(cr, kTableName, cx, 24, Heading(21));
    Lines(cr, {"Clear the Top 10", "of this game and level?"}, cx, 76, 30, 19);
    DrawKeyHints(cr, w, 136, 30, {{"Enter", "OK"}, {"Esc", "Cancel"}});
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
    DrawKeyHints(cr, w, 478, 30, {{"Enter", "OK"}, {"Esc", "Cancel"}});
  } else if (which == "top10") {
    // The table reaches down under the tenth row (its text ends near y 455); the clear and
    // publish buttons start at y 460.
    DrawText(cr, kTableName, cx, 24, Heading(20));
    Inset(cr, 8, 42, w - 16, 416, 0x02030C, 0.92);
    DrawKeyHints(cr, w, 520, 30, {{"Enter", "OK"}, {"Esc", "Close"}});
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
    // The text panel is exactly the help text's background colour, so its edges blend in. Its
    // top and bottom are the text clip's (the box at (30, 50), margins 25 and 45, a bar of
    // 22 + 340 + 22): no band of panel lies beyond what the text can fill. A little room at the
    // sides keeps the letters off the rim.
    constexpr double kTextLeft = 35, kTextTop = 75, kTextWidth = 578, kTextHeight = 314, kSideRoom = 6;
    RoundRect(cr, kTextLeft - kSideRoom, kTextTop, kTextWidth + 2 * kSideRoom, kTextHeight, 4);
    SetColour(cr, palette::kHelpPanel);
    cairo_fill(cr);
    RoundRect(cr, kTextLeft - kSideRoom - 1.75, kTextTop - 1.75, kTextWidth + 2 * kSideRoom + 3.5,
              kTextHeight + 3.5, 5);
    SetColour(cr, palette::kGold, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The scroll bar's groove, around the up button, track and down button at x 637, y 50..434.
    RoundRect(cr, 634, 47, 28, 390, 8);
    SetColour(cr, palette::kHelpPanel, 0.55);
    cairo_fill_preserve(cr);
    SetColour(cr, palette::kGold, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A footer band under the play button: its edge pixels were blended toward this colour.
    RoundRect(cr, 12, 444, w - 24, 42, 10);
    SetColour(cr, 0x1E2778);
    cairo_fill(cr);
  }
  return Single(canvas.Take(kJpeg));
}

}  // namespace assetgen
