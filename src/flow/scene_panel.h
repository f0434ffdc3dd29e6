#pragma once
// A screen or panel of the game scene: one component owning its widgets and its operations. The
// scene build hands it the scene's pieces (Bind, before Awake); the screen manager delegates to it.
//
// Adding a panel: a class deriving from ScenePanel in its own file, holding its widgets as fields
// and its operations as methods (reading the profile, the lock and its neighbours from scene_);
// a field for it in SceneContext, named in Missing(); a builder in app/content/panels_*.cpp that
// makes its objects, adds the component and sets that field; the scene build binds it with the
// others. UiManager gains only the operations other code calls, each one line delegating.
#include <string>

#include "economy/player_info.h"
#include "economy/wallet.h"
#include "flow/scene_context.h"
#include "platform/scene.h"
#include "platform/ui.h"

class ScenePanel : public platform::Component {
 public:
  void Bind(const SceneContext& scene) { scene_ = scene; }
  const SceneContext& scene() const { return scene_; }

 protected:
  // The player's profile (nullptr when the panel was never bound to a game scene).
  PlayerInfo* Profile() const { return scene_.profile; }
  // Progress made (a reward granted, an item unlocked): the profile and the preferences are
  // written at once, so a kill right after keeps it.
  // Through the wallet, so the HUD shows the change.
  void SaveProgress() const {
    if (scene_.wallet != nullptr) scene_.wallet->Save();
  }

  SceneContext scene_;
};

// Small widget helpers shared by the panels; each accepts a widget the scene left out.
namespace panel_widgets {

inline void Show(platform::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

template <class C>
void ShowComponent(C* component, bool shown) {
  if (component != nullptr) component->gameObject().SetActive(shown);
}

inline void SetText(platform::Text* text, std::string value) {
  if (text != nullptr && text->text != value) text->text = std::move(value);
}

inline void SetInteractable(platform::Button* button, bool interactable) {
  if (button != nullptr) button->interactable = interactable;
}

// Switches the attention Animator of `object` (or of its nearest holder above) on or off.
inline void SetAttentionAnimation(platform::GameObject* object, bool on) {
  if (object == nullptr) return;
  auto* anim = object->GetComponentInParent<platform::Animator>();
  if (anim != nullptr && anim->enabled() != on) anim->SetEnabled(on);
}

// Shows `text` again with a new caption, so its one-shot animation plays anew.
inline void Flash(platform::Text* text, std::string caption) {
  if (text == nullptr) return;
  text->gameObject().SetActive(false);
  text->text = std::move(caption);
  text->gameObject().SetActive(true);
}

}  // namespace panel_widgets
