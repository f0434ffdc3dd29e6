#pragma once
// The store page of the main menu.
#include "platform/scene.h"

class GameStorePanel : public platform::Component {};
