#pragma once
// The application icon (desktop menus, the window): three tubes of balls on a rounded tile, one
// tube sorted, drawn by the game's own art code at any square size.
#include "content/art_image.h"

namespace content {

ArtImage AppIcon(int size);

}  // namespace content
