#pragma once
// The look of the booster purchase prompt: its catalogue, icon, price, the notice that gems are
// short and the watch-ad button, added to the prompt's frame.
#include "platform/scene.h"

class BuyPowerupGameplayPanel;

namespace content {

// Dresses the prompt whose frame `box` already holds "Name", "Count", "BuyFromGems" and
// "ShopButton".
void DressBuyPowerupPrompt(BuyPowerupGameplayPanel& prompt, platform::GameObject& box);

}  // namespace content
