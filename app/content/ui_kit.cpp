#include "content/ui_kit.h"
