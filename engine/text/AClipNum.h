// A number of fixed width shown with ten animated digit clips ("clp/num0.clp" .. "clp/num9.clp")
// in a screen: the game's score and the game-over dialog's.
#pragma once
#include <vector>

class OClip;
class OEngine;

class AClipNum {
 public:
  // Loads the digits (a missing one ends the program), adds digitCount digit clips to owner,
  // left to right from (x, y), and shows value. The owner must outlive the number.
  AClipNum(OEngine* owner, int value, int digitCount, double x, double y, int spacing, int z);
  AClipNum(const AClipNum&) = delete;
  AClipNum& operator=(const AClipNum&) = delete;
  // Removes and deletes the digit clips from the owner, then the ten templates.
  virtual ~AClipNum();

  // Shows value with leading zeros, modulo 10 to the digitCount; still shows each digit at once,
  // otherwise each plays its animation from the first frame. Negative values show as 0.
  void SetValue(int value, bool still);
  // On: every digit runs from a random frame; off: every digit stops on its last frame.
  void Shuffle(bool on);
  // Moves the digits to the row top; they keep their x.
  void SetTop(double top);

  double x = 0, y = 0;
  double totalWidth = 0, totalHeight = 0;
  double z = 0;
  int digitCount = 0;
  std::vector<OClip*> digits;
  OEngine* owner = nullptr;
  std::vector<OClip*> digitClips;
  int spacing = 0;

 private:
  void LoadDigits();
  void FreeDigits();
};
