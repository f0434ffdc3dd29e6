#pragma once
// The look of the booster purchase prompt: its catalogue, icon, price, the notice that gems are
// short and the watch-ad button, added to the prompt's frame.
#include "platform/scene.h"

class BuyPowerupGameplayPanel;
class GameScreen;

namespace content {

// Dresses the prompt whose frame `box` already holds "Name", "Count", "BuyFromGems" and
// "ShopButton". The prompt belongs to the game screen: it goes with it to the store and is
// there again on the way back.
void DressBuyPowerupPrompt(BuyPowerupGameplayPanel& prompt, platform::GameObject& box, GameScreen& screen);

}  // namespace content
