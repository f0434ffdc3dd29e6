#include "board/key_gameplay.h"

#include "board/ball.h"
#include "levels/game_manager.h"
#include "levels/ui_manager.h"
#include "platform/log.h"
#include "presentation/audio_manager.h"
#include "rewards/chest_for_animation.h"

void KeyGameplay::OnTriggerEnter2D(platform::Component& otherCollider) {
  if (collected_ || otherCollider.gameObject().GetComponent<Ball>() == nullptr) return;
  collected_ = true;
  platform::Log("Key Collected");
  if (GameManager::GM != nullptr) {
    if (Currency* keys = GameManager::GM->playerInfo.GetKeys()) keys->SetCount(keys->Count() + 1);
  }
  UiManager* ui = UiManager::instance;
  if (ui != nullptr) ui->UpdateKeysUI();
  if (auto* area = gameObject().GetComponent<platform::Collider2D>()) area->SetEnabled(false);
  transform().SetParent(nullptr, true);
  PlaySound(SoundName::RewardSound);
  if (ui != nullptr && ui->chestForAnimation() != nullptr) {
    ui->chestForAnimation()->keyGameplay = &gameObject();
    ui->chestForAnimation()->StartAnimation();
  }
}
