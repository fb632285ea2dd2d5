// Everything a player presses or reads on a control: buttons, title-strip tabs, game-kind
// boxes, radios, check boxes, the scroll bar, the name field, captions and the demo sign.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/assetgen/ArtKit.h"
#include "tools/assetgen/ArtRoutines.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {
namespace {

constexpr int kAlpha = clipfile::kRawAlpha;
const Look kButtonLooks[3] = {kNormal, kPressed, kHover};

// A button's three looks from one drawing routine.
template <typename Paint>
clipfile::File ThreeLooks(int w, int h, Paint paint) {
  std::vector<clipfile::Picture> pictures;
  for (Look look : kButtonLooks) {
    Canvas canvas(w, h);
    paint(canvas.Cr(), look);
    pictures.push_back(canvas.Take(kAlpha));
  }
  return Looks(std::move(pictures));
}

// Check-box looks in file order: unchecked, checked, pressed unchecked, pressed checked, hover
// unchecked, hover checked.
template <typename Paint>
clipfile::File SixLooks(int w, int h, Paint paint) {
  std::vector<clipfile::Picture> pictures;
  const Look looks[6] = {kNormal, kNormal, kPressed, kPressed, kHover, kHover};
  for (int i = 0; i < 6; ++i) {
    Canvas canvas(w, h);
    paint(canvas.Cr(), looks[i], i % 2 == 1);
    pictures.push_back(canvas.Take(kAlpha));
  }
  return Looks(std::move(pictures));
}

void TabIcon(cairo_t* cr, const std::string& icon, double cx, double cy, int colour) {
  SetColour(cr, colour);
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (icon == "close") {
    cairo_move_to(cr, cx - 5.5, cy - 5.5); cairo_line_to(cr, cx + 5.5, cy + 5.5);
    cairo_move_to(cr, cx + 5.5, cy - 5.5); cairo_line_to(cr, cx - 5.5, cy + 5.5);
    cairo_stroke(cr);
  } else if (icon == "min") {
    cairo_move_to(cr, cx - 6, cy + 4); cairo_line_to(cr, cx + 6, cy + 4);
    cairo_stroke(cr);
  } else if (icon == "full") {
    cairo_set_line_width(cr, 2);
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        cairo_move_to(cr, cx + sx * 7, cy + sy * 2.5);
        cairo_line_to(cr, cx + sx * 7, cy + sy * 7);
        cairo_line_to(cr, cx + sx * 2.5, cy + sy * 7);
        cairo_move_to(cr, cx + sx * 7, cy + sy * 7);
        cairo_line_to(cr, cx + sx * 3, cy + sy * 3);
      }
    cairo_stroke(cr);
  } else if (icon == "help") {
    TextLook look;
    look.size = 17;
    look.colour = colour;
    look.shadow = 0;
    DrawText(cr, "?", cx, cy, look);
  } else {  // mail: an envelope
    cairo_set_line_width(cr, 1.8);
    RoundRect(cr, cx - 7, cy - 5, 14, 10, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 6.5, cy - 4);
    cairo_line_to(cr, cx, cy + 1);
    cairo_line_to(cr, cx + 6.5, cy - 4);
    cairo_stroke(cr);
  }
}

// Mini balls on a mini board: the motif of each game kind.
struct Dot { double x, y; int colour; };

void KindMotif(cairo_t* cr, int kind, bool hex, double dim) {
  // Board tray shape first.
  SetColour(cr, 0x0A0E36, 0.85);
  if (hex) {
    for (int k = 0; k < 6; ++k) {
      const double a = k * M_PI / 3;
      const double x = 32 + 24 * cos(a), y = 25 + 20 * sin(a);
      if (k == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
  } else {
    RoundRect(cr, 10, 6, 44, 38, 4);
  }
  cairo_fill_preserve(cr);
  SetColour(cr, 0x6F8CFF, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  std::vector<Dot> dots;
  const double step = 8.5;
  auto cell = [&](int i, int j) {
    // Columns i -2..2, rows j -2..2 around the centre; hex rows shift by half a cell.
    const double x = 32 + i * step + (hex && (j % 2) ? step / 2 : 0);
    return Dot{x, 25 + j * (hex ? 7.5 : step), 0};
  };
  for (int j = -2; j <= 2; ++j)
    for (int i = -2; i <= 2; ++i) {
      if (hex && (j == -2 || j == 2) && (i == -2 || (j % 2 && i == 2))) continue;
      if (hex && j % 2 && i == 2) continue;
      Dot d = cell(i, j);
      cairo_arc(cr, d.x, d.y, 1.3, 0, 2 * M_PI);
      SetColour(cr, 0x8FA4FF, 0.35);
      cairo_fill(cr);
    }
  if (kind == 0) {  // Lines: a run of five
    for (int i = -2; i <= 2; ++i) { Dot d = cell(i, 0); d.colour = 0; dots.push_back(d); }
    Dot extra = cell(-1, -2); extra.colour = 2; dots.push_back(extra);
    extra = cell(1, 2); extra.colour = 3; dots.push_back(extra);
  } else if (kind == 1) {  // X-Ray: a linked snake
    const int path[5][2] = {{-2, 1}, {-1, 1}, {0, 0}, {1, -1}, {2, -1}};
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, Darken(BallColour(1), 0.2), dim);
    for (int k = 0; k < 5; ++k) {
      Dot d = cell(path[k][0], path[k][1]);
      if (k == 0) cairo_move_to(cr, d.x, d.y); else cairo_line_to(cr, d.x, d.y);
    }
    cairo_stroke(cr);
    for (auto& p : path) { Dot d = cell(p[0], p[1]); d.colour = 1; dots.push_back(d); }
  } else if (kind == 2) {  // Chaser: a plus-shaped cross
    const int plus[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (auto& p : plus) { Dot d = cell(p[0], p[1]); d.colour = 3; dots.push_back(d); }
    Dot extra = cell(-2, 2); extra.colour = 4; dots.push_back(extra);
  } else {  // Jumper: one ball arcing over another
    Dot from = cell(-1, 1), over = cell(0, 1), to = cell(1, 1);
    cairo_set_line_width(cr, 1.4);
    double dash[] = {2, 2};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, from.x, from.y - 4);
    cairo_curve_to(cr, from.x + 2, from.y - 18, to.x - 2, to.y - 18, to.x, to.y - 4);
    SetColour(cr, palette::kPaleCyan, dim);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_arc(cr, to.x, to.y, 3.6, 0, 2 * M_PI);
    SetColour(cr, palette::kPaleCyan, 0.5 * dim);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    from.colour = 2; over.colour = 4;
    dots.push_back(from); dots.push_back(over);
    Dot extra = cell(-1, -1); extra.colour = 0; dots.push_back(extra);
  }
  for (const Dot& d : dots) {
    cairo_push_group(cr);
    DrawSphere(cr, d.x, d.y, 3.9, d.colour);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, dim);
  }
}

}  // namespace

clipfile::File DrawMenuButton(const ManifestRow& row) {
  return ThreeLooks(row.width, row.height, [&](cairo_t* cr, Look look) {
    // The picture's width sets the pill's centre: the menu's left edges are fixed, so the
    // widths line every button up on one centre line.
    // One label size for the whole menu, chosen so the narrowest pill ("Options", 64 wide at
    // x 704 on the menu's centre line) keeps as much room to its round ends as a pill's radius
    // takes from the middle of its label; a longer label would shrink to fit.
    TextLook probe;
    probe.size = 13;
    constexpr double kEndRoom = 9;
    const double menuSize = 13.0 * (64 - 4 - 2 * kEndRoom) / TextWidth(cr, "Options", probe);
    const double room = row.width - 4 - 2 * kEndRoom;
    const double size = std::min({13.0, menuSize, 13.0 * room / TextWidth(cr, row.arg, probe)});
    DrawPill(cr, 2, 5, row.width - 4, row.height - 10, look, row.arg, size);
  });
}

clipfile::File DrawDialogButton(const ManifestRow& row) {
  return ThreeLooks(row.width, row.height, [&](cairo_t* cr, Look look) {
    DrawPill(cr, 4, 3, row.width - 8, row.height - 6, look, row.arg, 16);
  });
}

clipfile::File DrawPlayButton(const ManifestRow& row) {
  // Raw pixels with keyed corners: the play button's hit test is by pixel, so the corners miss.
  // The edge blends toward the help screen's floor colour instead of the key, so no fringe shows.
  clipfile::File file = ThreeLooks(row.width, row.height, [&](cairo_t* cr, Look look) {
    DrawPill(cr, 3, 3, row.width - 6, row.height - 6, look, row.arg, 18);
  });
  const int floor = 0x1E2778;
  for (clipfile::Picture& picture : file.pictures) {
    for (size_t i = 0; i < picture.alpha.size(); ++i) {
      uint8_t* p = &picture.bgr[i * 3];
      const int transparency = picture.alpha[i];
      if (transparency > 140) {
        p[0] = palette::kPlayKey & 255; p[1] = (palette::kPlayKey >> 8) & 255; p[2] = palette::kPlayKey >> 16;
        continue;
      }
      const double t = transparency / 255.0;
      p[0] = uint8_t(p[0] * (1 - t) + (floor & 255) * t);
      p[1] = uint8_t(p[1] * (1 - t) + ((floor >> 8) & 255) * t);
      p[2] = uint8_t(p[2] * (1 - t) + (floor >> 16) * t);
    }
    picture.alpha.clear();
    picture.type = clipfile::kRaw;
  }
  for (clipfile::Sequence& sequence : file.sequences) sequence.frames[0].colourKey = palette::kPlayKey;
  return file;
}

clipfile::File DrawLogo(const ManifestRow& row) {
  return ThreeLooks(row.width, row.height, [&](cairo_t* cr, Look look) {
    const double lift = look == kPressed ? 1 : 0;
    if (look == kHover) {
      RoundRect(cr, 1, 1, row.width - 2, row.height - 2, 10);
      SetColour(cr, palette::kPaleCyan, 0.14);
      cairo_fill(cr);
    }
    TextLook text;
    text.family = "Liberation Serif";
    text.italic = true;
    text.size = 19;
    text.colour = look == kPressed ? Darken(palette::kGold, 0.2) : look == kHover ? 0xFFF27A : palette::kGold;
    text.outline = 0.7;
    text.outlineColour = 0x141040;
    // Ball and word centred together, on the menu buttons' centre line.
    constexpr double kBall = 10, kGap = 4;
    const double left = (row.width - (2 * kBall + kGap + TextWidth(cr, row.arg, text))) / 2;
    DrawSphere(cr, left + kBall, 17 + lift, kBall, 5, look == kHover ? 0.4 : 0);
    DrawTextLeft(cr, row.arg, left + 2 * kBall + kGap, 16 + lift, text);
  });
}

clipfile::File DrawTab(const std::string& icon, int width) {
  return ThreeLooks(width, 40, [&](cairo_t* cr, Look look) {
    // A tab hanging from the title strip; only its lower part is clickable, so the icon sits there.
    // It ends at window row 38, above the score label. The leftmost (mail) tab is narrower, so it
    // stands right of the square board's frame (x 662) instead of over its corner.
    const double w = width;
    const bool danger = icon == "close";
    const int top = look == kHover ? (danger ? 0xE0505A : 0x6F8CFF) : look == kPressed ? 0x1B2480 : 0x3A52C8;
    const int bottom = look == kHover ? (danger ? 0x8A1C2A : 0x2F3FB8) : look == kPressed ? 0x10165A : 0x18207A;
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, 38);
    AddStop(body, 0, top);
    AddStop(body, 1, bottom);
    RoundRect(cr, 2, -12, w - 4, 50, 9);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    RoundRect(cr, 2.75, -12, w - 5.5, 49.25, 8.5);
    SetColour(cr, palette::kGold, look == kHover ? 0.95 : 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The right neighbour covers a tab's last 7 px: a narrow tab centres its icon on the rest.
    const double iconX = width >= 36 ? 18 : (w - 3) / 2;
    TabIcon(cr, icon, iconX, 28 + (look == kPressed ? 1 : 0), look == kHover ? 0xFFFFFF : palette::kPaleCyan);
  });
}

clipfile::File DrawKindBox(int box) {
  static const char* names[8] = {"Lines", "Lines", "X-Ray", "X-Ray", "Chaser", "Chaser", "Jumper", "Jumper"};
  static const int motifs[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  const bool hex = box % 2 == 1;
  return SixLooks(64, 64, [&](cairo_t* cr, Look look, bool checked) {
    const double down = look == kPressed ? 1 : 0;
    cairo_translate(cr, 0, down);
    if (checked) {
      for (int k = 3; k >= 1; --k) {
        RoundRect(cr, 2 - k * 0.7, 2 - k * 0.7, 60 + k * 1.4, 59 + k * 1.4, 10 + k);
        SetColour(cr, palette::kGold, 0.12);
        cairo_fill(cr);
      }
    }
    int top = checked ? 0x4A62E0 : 0x26307E, bottom = checked ? 0x1E2A8E : 0x10164E;
    if (look == kHover) { top = Lighten(top, 0.18); bottom = Lighten(bottom, 0.12); }
    if (look == kPressed) { top = Darken(top, 0.25); bottom = Darken(bottom, 0.25); }
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 2, 0, 61);
    AddStop(body, 0, top);
    AddStop(body, 1, bottom);
    RoundRect(cr, 3, 3, 58, 57, 9);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    KindMotif(cr, motifs[box], hex, checked || look == kHover ? 1.0 : 0.7);
    RoundRect(cr, 3, 3, 58, 57, 9);
    SetColour(cr, checked ? palette::kGold : look == kHover ? palette::kPaleCyan : 0x6F8CFF,
              checked ? 1.0 : 0.75);
    cairo_set_line_width(cr, checked ? 2.5 : 1.4);
    cairo_stroke(cr);
    TextLook text;
    text.size = 10.5;
    text.colour = checked ? palette::kGold : look == kHover ? 0xFFFFFF : palette::kPaleCyan;
    text.shadow = 1;
    DrawText(cr, names[box], 32, 52, text);
  });
}

clipfile::File DrawRadio() {
  return SixLooks(34, 34, [](cairo_t* cr, Look look, bool checked) {
    cairo_pattern_t* socket = cairo_pattern_create_linear(0, 3, 0, 31);
    AddStop(socket, 0, look == kPressed ? 0x05081E : 0x0A0E36);
    AddStop(socket, 1, 0x3A4AB0);
    cairo_arc(cr, 17, 17, 14, 0, 2 * M_PI);
    cairo_set_source(cr, socket);
    cairo_fill(cr);
    cairo_pattern_destroy(socket);
    cairo_arc(cr, 17, 17, 13.5, 0, 2 * M_PI);
    SetColour(cr, look == kHover ? palette::kPaleCyan : palette::kGold, look == kHover ? 0.95 : 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (checked) {
      cairo_pattern_t* glow = cairo_pattern_create_radial(17, 17, 2, 17, 17, 13);
      AddStop(glow, 0, palette::kGold, 0.6);
      AddStop(glow, 1, palette::kGold, 0);
      cairo_arc(cr, 17, 17, 13, 0, 2 * M_PI);
      cairo_set_source(cr, glow);
      cairo_fill(cr);
      cairo_pattern_destroy(glow);
      DrawSphere(cr, 17, 17 + (look == kPressed ? 1 : 0), 7.5, 3, look == kHover ? 0.4 : 0.1);
    } else if (look == kHover) {
      cairo_arc(cr, 17, 17, 6, 0, 2 * M_PI);
      SetColour(cr, palette::kPaleCyan, 0.25);
      cairo_fill(cr);
    }
  });
}

clipfile::File DrawCheckBox() {
  return SixLooks(32, 32, [](cairo_t* cr, Look look, bool checked) {
    cairo_pattern_t* box = cairo_pattern_create_linear(0, 3, 0, 29);
    AddStop(box, 0, look == kPressed ? 0x05081E : 0x0A0E36);
    AddStop(box, 1, 0x3A4AB0);
    RoundRect(cr, 3, 3, 26, 26, 6);
    cairo_set_source(cr, box);
    cairo_fill(cr);
    cairo_pattern_destroy(box);
    RoundRect(cr, 3.75, 3.75, 24.5, 24.5, 5.5);
    SetColour(cr, look == kHover ? palette::kPaleCyan : palette::kGold, look == kHover ? 0.95 : 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (checked || look == kHover) {
      const double d = look == kPressed ? 1 : 0;
      cairo_move_to(cr, 9, 16 + d);
      cairo_line_to(cr, 14, 22 + d);
      cairo_line_to(cr, 24, 9 + d);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_width(cr, 3.6);
      SetColour(cr, checked ? palette::kGold : palette::kPaleCyan, checked ? 1.0 : 0.3);
      cairo_stroke(cr);
    }
  });
}

namespace {
void SmallKnob(cairo_t* cr, double w, double h, Look look) {
  const int top = look == kHover ? 0x7B96FF : look == kPressed ? 0x1E2A8E : 0x4A66E8;
  const int bottom = look == kHover ? 0x3446C4 : look == kPressed ? 0x10165A : 0x1E2A8E;
  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(body, 0, top);
  AddStop(body, 1, bottom);
  RoundRect(cr, 1, 1, w - 2, h - 2, 5);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  RoundRect(cr, 1.5, 1.5, w - 3, h - 3, 4.5);
  SetColour(cr, look == kHover ? palette::kGold : palette::kPaleCyan, 0.7);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}
}  // namespace

clipfile::File DrawArrow(bool up) {
  return ThreeLooks(22, 22, [&](cairo_t* cr, Look look) {
    SmallKnob(cr, 22, 22, look);
    const double d = look == kPressed ? 1 : 0;
    const double tip = up ? 7 : 15, base = up ? 14 : 8;
    cairo_move_to(cr, 11, tip + d);
    cairo_line_to(cr, 16, base + d);
    cairo_line_to(cr, 6, base + d);
    cairo_close_path(cr);
    SetColour(cr, look == kHover ? 0xFFFFFF : palette::kPaleCyan);
    cairo_fill(cr);
  });
}

clipfile::File DrawSlider() {
  return ThreeLooks(22, 34, [](cairo_t* cr, Look look) {
    SmallKnob(cr, 22, 34, look);
    for (int k = -1; k <= 1; ++k) {
      cairo_move_to(cr, 6, 17 + 4 * k + 0.5);
      cairo_line_to(cr, 16, 17 + 4 * k + 0.5);
      SetColour(cr, 0x0A0E36, 0.7);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      cairo_move_to(cr, 6, 18 + 4 * k + 0.5);
      cairo_line_to(cr, 16, 18 + 4 * k + 0.5);
      SetColour(cr, palette::kPaleCyan, 0.5);
      cairo_stroke(cr);
    }
  });
}

clipfile::File DrawTrack() {
  Canvas canvas(22, 340);
  cairo_t* cr = canvas.Cr();
  cairo_pattern_t* groove = cairo_pattern_create_linear(3, 0, 19, 0);
  AddStop(groove, 0, 0x0A0E36);
  AddStop(groove, 0.5, 0x1A2160);
  AddStop(groove, 1, 0x2E3C9A);
  RoundRect(cr, 4, 0, 14, 340, 7);
  cairo_set_source(cr, groove);
  cairo_fill(cr);
  cairo_pattern_destroy(groove);
  cairo_move_to(cr, 11, 6);
  cairo_line_to(cr, 11, 334);
  SetColour(cr, palette::kPaleCyan, 0.18);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return Single(canvas.Take(kAlpha));
}

clipfile::File DrawEdit() {
  // One look only: the name field is never switched, so extra looks would show the last one.
  Canvas canvas(240, 46);
  cairo_t* cr = canvas.Cr();
  RoundRect(cr, 1, 1, 238, 44, 10);
  SetColour(cr, palette::kGold, 0.85);
  cairo_fill(cr);
  RoundRect(cr, 4, 4, 232, 38, 8);
  SetColour(cr, 0xFFFFFF);
  cairo_fill(cr);
  // A soft inset shadow along the top edge, above the text area (which starts at row 16).
  cairo_pattern_t* inset = cairo_pattern_create_linear(0, 4, 0, 13);
  AddStop(inset, 0, 0x1A2160, 0.45);
  AddStop(inset, 1, 0x1A2160, 0);
  RoundRect(cr, 4, 4, 232, 9, 8);
  cairo_set_source(cr, inset);
  cairo_fill(cr);
  cairo_pattern_destroy(inset);
  return Single(canvas.Take(kAlpha));
}

clipfile::File DrawCaption(const ManifestRow& row, bool low) {
  // A low caption keeps its words in its bottom 24 rows: the name caption stands right under
  // the score panel and would crowd it otherwise.
  constexpr int kLowBand = 24;
  Canvas canvas(row.width, row.height);
  TextLook text;
  text.family = "Liberation Serif";
  text.italic = true;
  text.size = (low ? kLowBand : row.height) - 5;
  text.colour = palette::kGold;
  text.outline = 1;
  text.outlineColour = 0x141040;
  const double cy = low ? row.height - kLowBand / 2.0 : row.height / 2.0;
  DrawText(canvas.Cr(), row.arg, row.width / 2.0, cy, text);
  return Single(canvas.Take(kAlpha));
}

clipfile::File DrawDemoSign() {
  clipfile::File file;
  clipfile::Sequence sequence;
  for (int k = 0; k < 10; ++k) {
    Canvas canvas(280, 40);
    cairo_t* cr = canvas.Cr();
    const double pulse = 0.5 + 0.5 * std::sin(k * 2 * M_PI / 10);
    RoundRect(cr, 2, 2, 276, 36, 18);
    SetColour(cr, palette::kNightDeep, 0.72);
    cairo_fill(cr);
    RoundRect(cr, 2.75, 2.75, 274.5, 34.5, 17.25);
    SetColour(cr, palette::kGold, 0.45 + 0.5 * pulse);
    cairo_set_line_width(cr, 1.5 + pulse);
    cairo_stroke(cr);
    TextLook text;
    text.size = 17;
    text.colour = Mix(palette::kPaleCyan, 0xFFFFFF, pulse);
    DrawText(cr, "DEMO - click to play", 140, 20, text);
    file.pictures.push_back(canvas.Take(kAlpha));
    sequence.frames.push_back(MakeFrame(k));
  }
  file.sequences.push_back(sequence);
  return file;
}

}  // namespace assetgen
