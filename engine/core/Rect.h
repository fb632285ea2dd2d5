// A rectangle in pixels, right and bottom exclusive, laid out as the engine has always used it.
#pragma once

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
