// Opens a 400 x 400 window the way the game's backend does, fills it once and waits to be killed:
// the start-up figure of the game is read against this one, taken the same way.
#include <SDL.h>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 400, 400,
                                        SDL_WINDOW_BORDERLESS);
  if (!window) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 200, 200));
  SDL_UpdateWindowSurface(window);
  for (SDL_Event event;;) {
    if (SDL_WaitEvent(&event) && event.type == SDL_QUIT) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
