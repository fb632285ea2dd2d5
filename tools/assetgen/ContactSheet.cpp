// Lays every picture out in rows on a mid-tone backdrop with the file name under each group.
#include "tools/assetgen/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <map>

#include "tools/assetgen/ArtKit.h"

namespace assetgen {
namespace {

// Items flow left to right and wrap before passing kSheetWidth - 10. The sheet's height follows
// from how many rows that takes.
constexpr int kSheetWidth = 2000;
// What a dialog's bottom and right 5 pixels show in the game: its drop shadow over the screen
// below, here a plain dark stand-in.
constexpr int kUnderDialog = 0x0A0E30;

// A picture as a cairo surface: alpha inverted back, colour-keyed pixels cleared.
cairo_surface_t* ToSurface(const clipfile::Picture& picture, int colourKey) {
  // The caller owns the returned surface and must destroy it, as Place and WriteContactSheet do
  // after painting it.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const size_t i = size_t(y) * picture.width + x;
      const int b = picture.bgr[i * 3], g = picture.bgr[i * 3 + 1], r = picture.bgr[i * 3 + 2];
      // The stored map counts transparency, so it is inverted back here: a stored 55 gives a =
      // 200. Without a map every pixel starts opaque.
      int a = picture.alpha.empty() ? 255 : 255 - picture.alpha[i];
      // The colour key only applies to pictures without an alpha map, and a negative key turns it
      // off. The key is compared as 0xRRGGBB.
      if (picture.alpha.empty() && colourKey >= 0 && ((r << 16) | (g << 8) | b) == colourKey) a = 0;
      // ARGB32 wants premultiplied colour, so each channel is scaled by a / 255: r = 200 with a =
      // 128 is stored as 100.
      uint32_t* p = reinterpret_cast<uint32_t*>(data + size_t(y) * stride) + x;
      *p = uint32_t(a) << 24 | uint32_t(r * a / 255) << 16 | uint32_t(g * a / 255) << 8 | uint32_t(b * a / 255);
    }
  // The pixels were written directly, so cairo must be told they changed before the surface is
  // used as a source.
  cairo_surface_mark_dirty(surface);
  return surface;
}

// name and file point into the vectors WriteContactSheet reads, so those must outlive the items.
// scale is 1.0 or 0.5.
struct Item {
  const std::string* name;
  const clipfile::File* file;
  double scale;
  int width, height;  // of the group on the sheet
};


using ClipMap = std::map<std::string, const clipfile::File*>;

// A screen put together from the generated pictures the way the game places them, so the
// layout (labels against widgets, holes against portals) can be judged as a player sees it.
class Scene {
 public:
  // The fill is painted over the whole surface first so every pixel is opaque; this is why Take
  // can drop the alpha channel.
  Scene(const ClipMap& clips, int width, int height, int fill)
      : clips(clips), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        cr(cairo_create(surface)) {
    SetColour(cr, fill);
    cairo_paint(cr);
  }
  ~Scene() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Draws frame f of sequence s of a clip at (x, y) plus the frame's offsets; level as in a blit.
  void Place(const std::string& name, int s, int f, double x, double y, int level = 0) {
    // An unknown clip name is skipped silently, and the scene is drawn without it.
    auto it = clips.find(name);
    if (it == clips.end()) return;
    const clipfile::File& file = *it->second;
    if (file.sequences.empty()) return;
    // Out-of-range indices are clamped to the last sequence and frame: s = 5 on a clip with 3
    // sequences uses sequence 2.
    const clipfile::Sequence& sequence = file.sequences[std::min<size_t>(s, file.sequences.size() - 1)];
    const clipfile::Frame& frame = sequence.frames[std::min<size_t>(f, sequence.frames.size() - 1)];
    // The picture is copied so that raising the level below leaves the shared clip data unchanged.
    clipfile::Picture picture = file.pictures[frame.pictureIndex];
    // level is added to the stored transparency and capped at 255, so 0 with level 160 becomes
    // 160, which ToSurface turns into a = 95. Pictures without an alpha map are unaffected.
    for (uint8_t& a : picture.alpha) a = uint8_t(std::min(255, a + level));
    cairo_surface_t* image = ToSurface(picture, frame.colourKey);
    // The position is truncated to whole pixels before the frame offsets are added, so fractional
    // HexX values lose their fraction.
    cairo_set_source_surface(cr, image, int(x) + frame.offsetX, int(y) + frame.offsetY);
    cairo_paint(cr);
    cairo_surface_destroy(image);
  }
  void Text(const std::string& text, double x, double y, const TextLook& look) {
    DrawTextLeft(cr, text, x, y, look);
  }
  // Only blue, green and red are copied out. type and alpha keep their defaults, giving an opaque
  // picture the size of the scene.
  clipfile::Picture Take() const {
    cairo_surface_flush(surface);
    clipfile::Picture picture;
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    picture.bgr.resize(size_t(picture.width) * picture.height * 3);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const uint32_t p = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
        uint8_t* out = &picture.bgr[(size_t(y) * picture.width + x) * 3];
        out[0] = p & 255;
        out[1] = (p >> 8) & 255;
        out[2] = (p >> 16) & 255;
      }
    return picture;
  }

 private:
  // This is a reference to the caller's map, so the map must outlive the scene.
  const ClipMap& clips;
  cairo_surface_t* surface;
  cairo_t* cr;
};

// For example, Name("ball", 3) gives "clp/ball3.clp".
std::string Name(const char* prefix, int n) { return std::string("clp/") + prefix + std::to_string(n) + ".clp"; }

// The checked box shows sequence 1 and the hovered one sequence 4, and checked wins if both name
// the same box. Each box is drawn 13 px above its listed y.
void GameFurniture(Scene& scene, int checkedBox, int hoverBox) {
  const int boxX[8] = {40, 12, 6, 5, 10, 14, 20, 39};
  const int boxY[8] = {41, 106, 176, 247, 317, 389, 460, 528};
  for (int i = 0; i < 8; ++i)
    scene.Place(Name("but_mode", i), i == checkedBox ? 1 : i == hoverBox ? 4 : 0, 0, boxX[i], boxY[i] - 13);
  scene.Place("clp/but_quillmarsh.clp", 0, 0, 675, 563);
  scene.Place("clp/but_new.clp", 2, 0, 675, 210);
  scene.Place("clp/but_demo.clp", 0, 0, 700, 279);
  scene.Place("clp/but_options.clp", 1, 0, 704, 352);
  scene.Place("clp/but_top10.clp", 0, 0, 698, 425);
  scene.Place("clp/but_more.clp", 0, 0, 674, 492);
  // Right to left, each overlapping its right neighbour by 7 px, as the game places them.
  const char* tabs[5] = {"close", "full", "min", "help", "Mail"};
  const int tabWidths[5] = {36, 36, 36, 36, 29};
  // x starts at 806 and steps left: 770 for close, then 741, 712 and 683, then 661 for the
  // narrower Mail tab. Only close uses sequence 2.
  for (int k = 0, x = 800 + 6; k < 5; ++k) {
    x -= tabWidths[k] - (k == 0 ? 0 : 7);
    scene.Place(std::string("clp/but_") + tabs[k] + ".clp", k == 0 ? 2 : 0, 0, x, -2);
  }
  const char* score = "001250";
  // Each digit character becomes a clip index ('5' - '0' = 5 gives clp/num5.clp), drawn at frame 3
  // with digits 16 px apart.
  for (int k = 0; k < 6; ++k) scene.Place(Name("num", score[k] - '0'), 0, 3, 682 + k * 16, 65);
  const int next[3] = {2, 0, 4};
  // The three next balls stand at x 740, 720 and 700. The three balls4 pictures below them use the
  // same spacing.
  for (int i = 0; i < 3; ++i) scene.Place(Name("balls", next[i]), 0, 0, 710 + 30 - 20 * i, 125);
  for (int k = 0; k < 3; ++k) scene.Place("clp/balls4.clp", 0, 0, 708 + 30 - 20 * k, 175);
}

// Cell (i, j) sits at 116 + 45 * i, 28 + 45 * j. The shadow goes 3 px down and right at level 160
// and is drawn first, so the ball covers it.
void SquareBall(Scene& scene, int i, int j, int colour, int look = 0, int frame = 0) {
  scene.Place("clp/shadow.clp", 0, 0, 116 + 45 * i + 3, 28 + 45 * j + 3, 160);
  scene.Place(Name("ball", colour), look, frame, 116 + 45 * i, 28 + 45 * j);
}

clipfile::Picture SquareGame(const ClipMap& clips) {
  Scene scene(clips, 800, 600, 0xFFFFFF);
  scene.Place("clp/bg_c.clp", 0, 0, 0, 0);
  scene.Place("clp/bg_s.clp", 0, 0, 110, 22);
  // Mode box 0 is shown checked and box 3 hovered.
  GameFurniture(scene, 0, 3);
  const int board[12][12] = {
      {0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0}, {0, 4, 0, 0, 0, 2, 0, 0, 0, 0, 6, 0},
      {0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0},
      {0, 0, 2, 0, 0, 6, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0},
      {0, 6, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}, {0, 0, 0, 4, 0, 0, 3, 0, 0, 0, 0, 0},
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0}, {0, 0, 5, 0, 0, 0, 0, 0, 6, 0, 0, 0},
      {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 3}, {0, 2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0}};
  // A 0 in the board is an empty cell and value k means ball colour k - 1. The first index runs
  // along x.
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      if (board[i][j]) SquareBall(scene, i, j, board[i][j] - 1);
  // A chain down a column and one along a row, links under the balls.
  for (int j = 5; j < 7; ++j) scene.Place("clp/vertical_bridge.clp", 5, 0, 116 + 45 * 10 + 20, 28 + 45 * j + 43);
  for (int j = 5; j < 8; ++j) SquareBall(scene, 10, j, 5);
  for (int i = 1; i < 3; ++i) scene.Place("clp/horizontal_bridge.clp", 0, 0, 116 + 45 * i + 42, 28 + 45 * 10 + 20);
  for (int i = 1; i < 4; ++i) SquareBall(scene, i, 10, 0);
  SquareBall(scene, 5, 9, 0, 1, 2);   // under the pointer
  SquareBall(scene, 8, 5, 3, 2, 4);   // selected, mid-bounce
  return scene.Take();
}

// HexOffset is how many rows i lies from row 6, for example 4 for row 2. Rows above 6 start at
// column 6 - i, while row 6 and those below start at 0. HexX(2, 6) = 98 + 180 / 2 + 45 * 2 = 278.
// The halving is integer division, so an offset of 3 adds 67.
int HexOffset(int i) { return i < 6 ? 6 - i : i - 6; }
int HexStartOf(int i) { return i < 6 ? 6 - i : 0; }
double HexX(int i, int j) { return 98 + (45 * HexOffset(i)) / 2 + 45 * (j - HexStartOf(i)); }
double HexY(int i) { return 41 + 38 * i; }

clipfile::Picture HexChains(const ClipMap& clips) {
  Scene scene(clips, 800, 600, 0xFFFFFF);
  scene.Place("clp/bg_c.clp", 0, 0, 0, 0);
  // Portals stand behind the board and show through its holes; two are lit.
  const int portals[6][2] = {{0, 9}, {3, 12}, {9, 9}, {12, 3}, {9, 0}, {3, 3}};
  // Portals 1 and 4 show frame 8 and the rest frame 0. Each is placed 9 px right of and 7 px below
  // its cell.
  for (int k = 0; k < 6; ++k)
    scene.Place(Name("portal", k), 0, k == 1 || k == 4 ? 8 : 0, HexX(portals[k][0], portals[k][1]) + 9,
                HexY(portals[k][0]) + 7);
  scene.Place("clp/bg_h.clp", 0, 0, 90, 35);
  GameFurniture(scene, 3, 6);
  // A chain along a row, one down a slant, and a few loose balls.
  struct Cell { int i, j; };
  const Cell row[4] = {{6, 3}, {6, 4}, {6, 5}, {6, 6}};
  const Cell slant[3] = {{2, 6}, {3, 6}, {4, 6}};
  // Every ball drawn this way uses look 0 and frame 0.
  auto ball = [&](Cell c, int colour) {
    scene.Place("clp/shadow.clp", 0, 0, HexX(c.i, c.j) + 3, HexY(c.i) + 3, 160);
    scene.Place(Name("ball", colour), 0, 0, HexX(c.i, c.j), HexY(c.i));
  };
  // Four cells need three links, hence k + 1 < n. Each link starts 42 px right of its left cell.
  for (int k = 0; k + 1 < 4; ++k)
    scene.Place("clp/horizontal_bridge.clp", 1, 0, HexX(row[k].i, row[k].j) + 42, HexY(row[k].i) + 20);
  for (int k = 0; k + 1 < 3; ++k)
    scene.Place("clp/downright_bridge.clp", 4, 0, HexX(slant[k].i, slant[k].j) + 31, HexY(slant[k].i) + 41);
  // Down-left links: the earlier cell is the lower one.
  const Cell back[3] = {{8, 9}, {9, 8}, {10, 7}};
  // Each link takes x from the following cell and y from the current one. For k = 0 that is
  // HexX(9, 8) + 31 = 556 and HexY(8) + 41 = 386.
  for (int k = 0; k + 1 < 3; ++k)
    scene.Place("clp/downleft_bridge.clp", 2, 0, HexX(back[k + 1].i, back[k + 1].j) + 31, HexY(back[k].i) + 41);
  // The balls come after every link so they sit on top of the link ends.
  for (const Cell& c : back) ball(c, 2);
  for (const Cell& c : row) ball(c, 1);
  for (const Cell& c : slant) ball(c, 4);
  const Cell loose[6] = {{8, 2}, {9, 7}, {10, 4}, {4, 9}, {1, 8}, {11, 5}};
  for (int k = 0; k < 6; ++k) ball(loose[k], k);
  scene.Place("clp/demo_mode.clp", 0, 3, 260, 550);
  return scene.Take();
}

clipfile::Picture OptionsDialog(const ClipMap& clips) {
  // Dialog scenes are filled with kUnderDialog, so any pixel the background leaves clear shows
  // that colour.
  Scene scene(clips, 378, 528, kUnderDialog);
  scene.Place("clp/bg_options.clp", 0, 0, 0, 0);
  const int radioY[3] = {78, 130, 180};
  // The three radio buttons show sequences 0, 1 and 4 from top to bottom.
  for (int k = 0; k < 3; ++k) scene.Place("clp/radiobutton.clp", k == 1 ? 1 : k == 2 ? 4 : 0, 0, 70, radioY[k]);
  // Four radio buttons sit in a row 33 px apart, and the first three show sequence 1.
  for (int k = 0; k < 4; ++k) scene.Place("clp/radiobutton.clp", k <= 2 ? 1 : 0, 0, 48 + 33 * k, 280);
  scene.Place("clp/checkbox.clp", 1, 0, 57, 325);
  scene.Place("clp/checkbox.clp", 0, 0, 57, 365);
  scene.Place("clp/but_ok.clp", 2, 0, 50, 425);
  // Cancel is placed at 218, which mirrors OK's 50 px margin for a 110 px wide slot.
  scene.Place("clp/but_cancel.clp", 0, 0, 378 - 110 - 50, 425);
  return scene.Take();
}

// With the name entry, and without it: the second look, its panel filling the room to a lone OK.
clipfile::Picture GameOverDialog(const ClipMap& clips, bool entry) {
  // Without the name entry, sequence 1 of the background is used, and the caption and digits move
  // down to 71 and 103.
  Scene scene(clips, 438, 268, kUnderDialog);
  scene.Place("clp/bg_gameover.clp", entry ? 0 : 1, 0, 0, 0);
  const int captionY = entry ? 44 : 71, digitsY = entry ? 72 : 103;
  // (438 - 170) / 2 = 134 centres a 170 px span on the 438 px dialog.
  scene.Place("clp/your_score.clp", 0, 0, (438 - 170) / 2, captionY);
  const char* score = "0012500";
  for (int k = 0; k < 7; ++k) scene.Place(Name("num", score[k] - '0'), 0, 3, (438 - 170) / 2 + 24 * k, digitsY);
  // This case returns early with a lone OK at x 164.
  if (!entry) {
    scene.Place("clp/but_ok.clp", 0, 0, (438 - 110) / 2, 165);
    return scene.Take();
  }
  scene.Place("clp/enter_name.clp", 0, 0, (438 - 220) / 2, 95);
  scene.Place("clp/edit.clp", 0, 0, (438 - 240) / 2, 125);
  TextLook name;
  name.family = "Liberation Serif";
  name.italic = true;
  name.size = 17;
  name.colour = 0x0C0C0C;
  name.shadow = 0;
  // The name is drawn 18 px inside the edit box, at (117, 153), while the box itself stands at
  // (99, 125).
  scene.Text("Player", (438 - 240) / 2 + 18, 125 + 28, name);
  scene.Place("clp/but_ok.clp", 0, 0, 10, 175);
  scene.Place("clp/but_cancel.clp", 0, 0, 438 - 110 - 10, 175);
  return scene.Take();
}

clipfile::Picture HelpScreen(const ClipMap& clips) {
  Scene scene(clips, 678, 498, kUnderDialog);
  scene.Place("clp/bg_help.clp", 0, 0, 0, 0);
  scene.Place("clp/but_up.clp", 0, 0, 637, 50);
  scene.Place("clp/slider_bar.clp", 0, 0, 637, 72);
  scene.Place("clp/slider.clp", 2, 0, 637, 72);
  scene.Place("clp/but_down.clp", 0, 0, 637, 412);
  // The play button goes at (274, 444).
  scene.Place("clp/but_play.clp", 0, 0, (678 - 130) / 2, 498 - 44 - 10);
  scene.Place("clp/but_mode0.clp", 0, 0, 260, 140);
  scene.Place("clp/but_mode1.clp", 0, 0, 354, 140);
  TextLook text;
  text.family = "Liberation Serif";
  text.italic = true;
  text.size = 16;
  scene.Text("Welcome to Vortaline", 250, 90, text);
  scene.Text("Click a ball to pick it up: it starts to bounce. Then click the", 40, 230, text);
  scene.Text("place where it should go. A ball that can move lights up.", 40, 250, text);
  return scene.Take();
}

// Rows are 39 px apart, so the tenth name lands at y 442, above the buttons at 460. The scores run
// from 1350 down to 135 and are drawn 2 px lower than the names.
clipfile::Picture HighScores(const ClipMap& clips) {
  Scene scene(clips, 458, 567, kUnderDialog);
  scene.Place("clp/bg_top10.clp", 0, 0, 0, 0);
  TextLook title;
  title.family = "Liberation Serif";
  title.italic = true;
  title.size = 19;
  title.colour = 0xF0DC14;
  title.shadow = 0;
  scene.Text("Lines Square - Novice", 110, 58, title);
  TextLook row = title;
  row.size = 16;
  row.colour = 0xC1F6FF;
  row.shadow = 2;
  // A full table: the tenth row must sit inside the table, clear of the buttons.
  const char* names[10] = {"Alice", "Bob the Builder", "Carmen", "Dmitri", "Eve",
                           "Fatima Al-Sayed", "Gus", "Hiroko", "Ivan", "Jo"};
  for (int i = 0; i < 10; ++i) {
    scene.Text(names[i], 45, 91 + 39 * i, row);
    scene.Text(std::to_string(1350 - 135 * i), 360, 93 + 39 * i, row);
  }
  scene.Place("clp/but_clear.clp", 0, 0, 20, 460);
  scene.Place("clp/but_publish.clp", 0, 0, 458 - 110 - 20, 460);
  // OK is centred at x 174, 10 px lower than Clear and Publish.
  scene.Place("clp/but_ok.clp", 0, 0, (458 - 110) / 2, 470);
  return scene.Take();
}

// A confirmation: its background at (0, 0), OK and Cancel standing on the line y.
clipfile::Picture Confirmation(const ClipMap& clips, const char* background, int w, int h, int y) {
  // Both buttons have their top at y - 40. Cancel mirrors OK's 60 px margin, for example 378 - 170
  // = 208.
  Scene scene(clips, w, h, kUnderDialog);
  scene.Place(background, 0, 0, 0, 0);
  scene.Place("clp/but_ok.clp", 0, 0, 60, y - 40);
  scene.Place("clp/but_cancel.clp", 0, 0, w - 110 - 60, y - 40);
  return scene.Take();
}

clipfile::Picture IntroScreen(const ClipMap& clips) {
  // The intro has a light grey fill behind the picture.
  Scene scene(clips, 400, 400, 0xC8C8C8);
  scene.Place("clp/intro.clp", 0, 0, 0, 0);
  TextLook version;
  version.family = "Liberation Serif";
  version.bold = false;
  version.size = 13;
  version.colour = 0xFFFFFF;
  version.shadow = 0;
  scene.Text("version 1.02 ", 170, 362, version);
  return scene.Take();
}

// Each scene as a one-picture clip, so the sheet lays it out like any other.
std::vector<std::pair<std::string, clipfile::File>> Scenes(
    const std::vector<std::pair<std::string, clipfile::File>>& clips) {
  // The map holds pointers into clips, so the scenes are rendered while the caller's vector is
  // still alive.
  ClipMap map;
  for (const auto& [name, file] : clips) map[name] = &file;
  std::vector<std::pair<std::string, clipfile::File>> scenes;
  // Each scene becomes a File with one picture and one sequence holding one default Frame{}.
  auto add = [&](const char* name, clipfile::Picture picture) {
    clipfile::File file;
    file.pictures.push_back(std::move(picture));
    file.sequences.push_back({{clipfile::Frame{}}});
    scenes.emplace_back(name, std::move(file));
  };
  add("game window, square board", SquareGame(map));
  add("game window, X-Ray Hex with portals", HexChains(map));
  add("intro", IntroScreen(map));
  add("options", OptionsDialog(map));
  add("game over", GameOverDialog(map, true));
  add("game over, no record", GameOverDialog(map, false));
  add("help", HelpScreen(map));
  add("high scores", HighScores(map));
  add("quit", Confirmation(map, "clp/bg_quit.clp", 378, 237, 170));
  add("new game", Confirmation(map, "clp/bg_new.clp", 378, 237, 170));
  add("clear the table", Confirmation(map, "clp/bg_clear.clp", 458, 257, 230));
  return scenes;
}

}  // namespace

// Scenes come first and then the clips in their given order; that order is the sheet order. The
// function returns false only when writing the PNG fails.
bool WriteContactSheet(const std::string& path,
                       const std::vector<std::pair<std::string, clipfile::File>>& clips) {
  // Every distinct look: each frame of each sequence, big pictures halved.
  std::vector<Item> items;
  // scenes is local but lives until the function returns, which keeps the Item pointers into it
  // valid while drawing.
  const std::vector<std::pair<std::string, clipfile::File>> scenes = Scenes(clips);
  for (const auto& [name, file] : scenes) {
    const clipfile::Picture& p = file.pictures[0];
    // The extra 16 px leave a strip for the label under the group.
    items.push_back({&name, &file, 1.0, p.width, p.height + 16});
  }
  for (const auto& [name, file] : clips) {
    int w = 0, h = 0;
    for (const clipfile::Sequence& s : file.sequences)
      for (const clipfile::Frame& f : s.frames) {
        const clipfile::Picture& p = file.pictures[f.pictureIndex];
        // The group's width adds every frame's picture plus a 4 px gap, and its height is the
        // tallest picture.
        w += p.width + 4;
        h = std::max(h, p.height);
      }
    // For example, three 150 px frames give w = 462, above 420, so the group is halved to 231.
    // Groups are never narrower than 110.
    const double scale = std::max(w, h) > 420 ? 0.5 : 1.0;
    items.push_back({&name, &file, scale, std::max(int(w * scale), 110), int(h * scale) + 16});
  }
  // Flow layout.
  std::vector<std::pair<double, double>> places;
  double x = 10, y = 10, rowHeight = 0;
  for (const Item& item : items) {
    // An item that would pass x = 1990 starts a new row 14 px below the tallest item of the
    // current one.
    if (x + item.width > kSheetWidth - 10) {
      x = 10;
      y += rowHeight + 14;
      rowHeight = 0;
    }
    places.push_back({x, y});
    // Items on a row are 16 px apart.
    x += item.width + 16;
    rowHeight = std::max<double>(rowHeight, item.height);
  }
  // The sheet ends 20 px below the bottom of the last row.
  const int height = int(y + rowHeight + 20);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  SetColour(cr, 0x3A3F58);
  cairo_paint(cr);
  for (size_t k = 0; k < items.size(); ++k) {
    const Item& item = items[k];
    double px = places[k].first;
    const double py = places[k].second;
    for (const clipfile::Sequence& s : item.file->sequences)
      for (const clipfile::Frame& f : s.frames) {
        const clipfile::Picture& p = item.file->pictures[f.pictureIndex];
        // Shadows are drawn at level 160 in the game; show them so.
        clipfile::Picture shown = p;
        // Any clip whose name contains "shadow" gets the same +160 transparency that Place applies
        // to shadows.
        if (item.name->find("shadow") != std::string::npos)
          for (uint8_t& a : shown.alpha) a = uint8_t(std::min(255, a + 160));
        cairo_surface_t* surface = ToSurface(shown, f.colourKey);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        // The scale comes after the translate, so it shrinks the picture but not its place on the
        // sheet.
        cairo_scale(cr, item.scale, item.scale);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(surface);
        // px advances by the same width plus 4 px gap as the layout pass, scaled, so the frames
        // fill exactly the width that was reserved.
        px += (p.width + 4) * item.scale;
      }
    TextLook label;
    label.size = 10;
    label.bold = false;
    label.shadow = 0;
    label.colour = 0xE0E0E0;
    // The label goes at the group's left edge, 6 px above the bottom of its box, inside the
    // reserved strip.
    DrawTextLeft(cr, *item.name, places[k].first, py + item.height - 6, label);
  }
  // The PNG is written before the context and surface are released, and ok carries the write
  // status.
  const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_destroy(sheet);
  return ok;
}

}  // namespace assetgen
