// The booster purchase prompt and the booster buttons.
#include "solver/buy_powerup_gameplay_panel.h"
#include "solver/powerup_button.h"

void BuyPowerupGameplayPanel::UpdateInfo() {}
void BuyPowerupGameplayPanel::BuyFromGems() {}
void BuyPowerupGameplayPanel::OpenShop() {}
void BuyPowerupGameplayPanel::Closed() {}

void PowerupButton::Start() {}
void PowerupButton::UpdateButtonUI() {}
