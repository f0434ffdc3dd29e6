#include "ads/ad_card_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/device.h"

void AdCardPanel::Awake() {
  if (instance == nullptr) instance = this;
}

void AdCardPanel::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::string AdCardPanel::CountdownCaption(bool rewarded, double secondsLeft) {
  if (secondsLeft <= 0) return rewarded ? "Reward earned!" : "Thanks for watching";
  // Rounds up, so 2.3 s reads 3. The 1e-6 absorbs rounding left by repeated subtraction: 2.0000001
  // still reads 2.
  const int whole = static_cast<int>(std::ceil(secondsLeft - 1e-6));
  return (rewarded ? "Reward in " : "Ad ends in ") + std::to_string(whole);
}

void AdCardPanel::Update() {
  if (card == nullptr || !card->activeSelf() || left_ <= 0) return;
  left_ -= static_cast<double>(platform::Time().unscaledDeltaTime);
  if (countdownText != nullptr) countdownText->text = CountdownCaption(rewarded_, left_);
  ShowProgress();
}

void AdCardPanel::ShowProgress() {
  if (countdownFill != nullptr)
    countdownFill->SetFillAmount(total_ > 0 ? static_cast<float>(1.0 - std::max(0.0, left_) / total_) : 1.0f);
}

void AdCardPanel::ShowCard(bool rewarded, double seconds, std::function<void()> closeTapped) {
  rewarded_ = rewarded;
  left_ = seconds;
  total_ = seconds;
  closeTapped_ = std::move(closeTapped);
  ShowProgress();
  if (title != nullptr) title->text = "Advertisement";
  if (countdownText != nullptr) countdownText->text = CountdownCaption(rewarded, seconds);
  if (card != nullptr) card->SetActive(true);
}

void AdCardPanel::HideCard() {
  closeTapped_ = nullptr;
  if (card != nullptr) card->SetActive(false);
}

void AdCardPanel::SetBanner(bool shown, platform::Color background, float height) {
  if (bannerBackground != nullptr) {
    bannerBackground->color = background;
    if (auto* rect = bannerBackground->gameObject().GetComponent<platform::RectTransform>()) {
      rect->size.y = height;
      // A 1920-high screen and a 100-high strip give -960 + 50 = -910.
      bannerBackground->transform().localPosition.y = -platform::ScreenSize().y * 0.5f + height * 0.5f;
    }
  }
  if (banner != nullptr) banner->SetActive(shown);
}

// Calls a copy of the handler, since the call may reach HideCard, which clears closeTapped_ while
// it runs.
void AdCardPanel::CloseTapped() {
  // The service decides what the close means (early: no reward) and hides the card.
  if (std::function<void()> tapped = closeTapped_) tapped();
}
