// The drawing routines behind each manifest look, and the small builder they share.
#pragma once
#include <string>
#include <vector>

#include "engine/clip/ClipFileWriter.h"
#include "tools/assetgen/Manifest.h"

namespace assetgen {

// A frame with no colour key (every picture here is either alpha-mapped or opaque).
clipfile::Frame MakeFrame(int picture, int offsetX = 0, int offsetY = 0, int action = 0,
                          int param1 = 0, int param2 = 0);
// A widget: one sequence of one frame per picture, all at offset 0.
clipfile::File Looks(std::vector<clipfile::Picture> pictures, int colourKey = -2);
// A leaf clip of one picture.
clipfile::File Single(clipfile::Picture picture);

// Sprites: balls, shadows, portals, bridges, digits.
clipfile::File DrawBall(int colour);
clipfile::File DrawLiftedBall(int colour);
clipfile::File DrawHighBall(int colour);
clipfile::File DrawSmallBall(int colour);
clipfile::File DrawShadow(int variant);
clipfile::File DrawPortal(int colour);
clipfile::File DrawBridge(const std::string& direction);
clipfile::File DrawDigit(int digit);

// Widgets: buttons, tabs, boxes, captions, the edit field, the scroll bar, the demo sign.
clipfile::File DrawMenuButton(const ManifestRow& row);
clipfile::File DrawDialogButton(const ManifestRow& row);
clipfile::File DrawPlayButton(const ManifestRow& row);
clipfile::File DrawLogo(const ManifestRow& row);
clipfile::File DrawTab(const std::string& icon, int width);
clipfile::File DrawKindBox(int box);
clipfile::File DrawRadio();
clipfile::File DrawCheckBox();
clipfile::File DrawArrow(bool up);
clipfile::File DrawSlider();
clipfile::File DrawTrack();
clipfile::File DrawEdit();
clipfile::File DrawCaption(const ManifestRow& row, bool low);
clipfile::File DrawDemoSign();

// Screens: intro, backdrop, the two boards, dialog backgrounds.
clipfile::File DrawIntro();
clipfile::File DrawBackdrop();
clipfile::File DrawSquareBoard();
clipfile::File DrawHexBoard();
clipfile::File DrawDialog(const ManifestRow& row);

// Geometry both the hexagonal board and the backdrop need: the six portal cells' centres in
// board coordinates, and where the board stands in the window.
constexpr int kHexBoardX = 90, kHexBoardY = 35;
void PortalCentre(int k, double& x, double& y);
// The empty-well look, centred on (cx, cy); the backdrop repeats it under the board's holes.
void DrawWell(void* cairoContext, double cx, double cy);

}  // namespace assetgen
