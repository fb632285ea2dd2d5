// Drawing helpers and the palette shared by every art routine: one place for the theme, so
// the balls, buttons and panels all read as one night-blue "vortex" set.
#pragma once
#include <cairo.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace assetgen {

namespace palette {
constexpr int kNightDeep = 0x070B24;
constexpr int kNight = 0x101846;
constexpr int kNightMid = 0x1E2A6E;
constexpr int kDialog = 0x607DFF;
constexpr int kHelpPanel = 0x5946BE;
constexpr int kGold = 0xF0DC14;
constexpr int kPaleCyan = 0xC1F6FF;
constexpr int kPlayKey = 0xFF00FF;  // the play button's corners: a colour no art uses
}  // namespace palette

// The six ball colours, told apart by hue, by brightness and by a faint symbol each.
int BallColour(int colour);

int Mix(int a, int b, double t);        // t 0: a, 1: b
int Lighten(int rgb, double t);
int Darken(int rgb, double t);

void SetColour(cairo_t* cr, int rgb, double alpha = 1.0);
void AddStop(cairo_pattern_t* pattern, double offset, int rgb, double alpha = 1.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);

// A glossy shaded sphere with its colour's symbol; glow > 0 brightens it (hover looks).
void DrawSphere(cairo_t* cr, double cx, double cy, double r, int colour, double glow = 0,
                double highlightAngle = -2.35);
// The colour's faint symbol alone, centred at (cx, cy) for a ball of radius r.
void DrawSymbol(cairo_t* cr, double cx, double cy, double r, int colour);

struct TextLook {
  const char* family = "Liberation Sans";
  double size = 14;
  bool bold = true;
  bool italic = false;
  int colour = palette::kPaleCyan;
  double shadow = 1;      // offset of a dark drop shadow, 0 none
  double outline = 0;     // width of a dark outline, 0 none
  int outlineColour = 0x000000;
};
// Draws text centred on (cx, cy) (cy is the middle of the digits' and capitals' height).
void DrawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextLook& look);
// Draws text starting at x, vertically centred on cy.
void DrawTextLeft(cairo_t* cr, const std::string& text, double x, double cy, const TextLook& look);
double TextWidth(cairo_t* cr, const std::string& text, const TextLook& look);

// A swirl of soft arms around (cx, cy), for the backdrop and the intro.
void DrawSwirl(cairo_t* cr, double cx, double cy, double radius, int arms, double alpha);

// A framed panel in the dialog blues with a gold rim and a title band of the given height.
void DrawPanel(cairo_t* cr, double w, double h, double titleHeight);
// A footer band from y, h high, naming the keys that answer the dialog: each key as a keycap,
// then what it does, the row centred across the width w.
void DrawKeyHints(cairo_t* cr, double w, double y, double h,
                  std::initializer_list<std::pair<const char*, const char*>> hints);

// Looks of pressable things: 0 normal, 1 pressed, 2 hover.
enum Look { kNormal = 0, kPressed = 1, kHover = 2 };
// A glossy pill button filling (x, y, w, h), label centred.
void DrawPill(cairo_t* cr, double x, double y, double w, double h, Look look,
              const std::string& label, double fontSize);

}  // namespace assetgen
