// The HUD chest that receives a key collected on the board.
#include "economy/wallet.h"
#include "platform/tween.h"
#include "rewards/chest_for_animation.h"

void ChestForAnimation::StartAnimation() {
  const Currency* held = wallet != nullptr ? wallet->GetCurrency(CurrencyType::keys) : nullptr;
  const int k = (held != nullptr ? held->Count() : 1) - 1;  // the keys before this one
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != nullptr) keys[i]->SetActive(static_cast<int>(i) < k);
  }
  platform::Transform& t = transform();
  // A second key while the chest is out goes to the same place: the chest's home is kept.
  if (!flying_ || !homeKnown_) home_ = t.localPosition;
  homeKnown_ = true;
  flying_ = true;
  const platform::Vec3 home = home_;
  const platform::Vec3 out{moveTo, home.y, home.z};
  platform::KillTweens(gameObject());
  platform::DOLocalMove(t, out, kChestOut).SetEase(platform::Ease::OutBack).OnComplete([this, home] {
    platform::DOSequence(&gameObject())
        .AppendInterval(kChestWait)
        .Append(platform::DOLocalMove(transform(), home, kChestOut).SetEase(platform::Ease::InBack))
        .AppendCallback([this] { flying_ = false; });
  });

  platform::GameObject* key = keyGameplay;
  keyGameplay = nullptr;
  if (key == nullptr) return;
  // The chest's out position in the world: the key has left the board.
  const platform::Vec3 target = t.parent() != nullptr ? t.parent()->TransformPoint(out) : out;
  platform::DOMove(key->transform(), target, kKeyFlight).SetEase(platform::Ease::InBack).OnComplete([this, key, k] {
    if (k >= 0 && k < static_cast<int>(keys.size()) && keys[static_cast<size_t>(k)] != nullptr) {
      keys[static_cast<size_t>(k)]->SetActive(true);
    }
    platform::Destroy(key);
  });
}
