// The native window id, in a file of its own: the X11 headers behind SDL_syswm.h define macros
// (None, Status, ...) that clash with ordinary names elsewhere.
#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::sdl {

unsigned long NativeWindowOf(SDL_Window* window) {
  if (window == nullptr) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
  return 0;
}

}  // namespace platform::sdl
