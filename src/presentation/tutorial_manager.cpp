#include "presentation/tutorial_manager.h"

#include "board/camera_controller.h"
#include "board/container_manager.h"
#include "board/input_lock.h"
#include "economy/app_constant.h"
#include "flow/screen_flow.h"
#include "platform/analytics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/prefs.h"

namespace {

// All three are in seconds; the last is how often a step looks again while balls are still moving.
constexpr float kNextStepDelay = 0.2f;
constexpr float kNextTutorialDelay = 1.0f;
constexpr float kBoardBusyRetry = 0.05f;

void SetColliderEnabled(platform::GameObject* target, bool enabled) {
  if (target == nullptr) return;
  if (auto* area = target->GetComponent<platform::Collider2D>()) area->SetEnabled(enabled);
}

void Show(platform::GameObject* o, bool shown) {
  if (o != nullptr) o->SetActive(shown);
}

}  // namespace

// Tutorial.

void Tutorial::OnEnable() {
  currStepIndex = 0;
  BuildBoard();
  DisableAllSteps();
  // The balls drop in first (and the scene's start-up tap areas settle); then the first step.
  Invoke([this] { EnableStep(); }, kNextStepDelay, "EnableStep");
}

void Tutorial::OnDisable() {
  CancelInvoke();
  // The guide texts live on the shared text canvas, not under the board: they go with it.
  DisableAllSteps();
}

ContainerManager* Tutorial::Board() const { return manager != nullptr ? manager->scene().cm : nullptr; }

void Tutorial::BuildBoard() {
  ContainerManager* cm = Board();
  if (cm == nullptr) {
    platform::LogError("Tutorial: no board registry in the scene");
    return;
  }
  for (Container* c : cm->containers) platform::Destroy(&c->gameObject());
  cm->containers.clear();
  cm->selectedContainer = nullptr;
  cm->containerCount = containerCount;
  cm->itemCount = itemCount;
  cm->items = items;
  cm->randomizeItemSpawning = false;
  if (auto reason = cm->CheckLevelLimits()) {
    platform::LogError("Tutorial board cannot be built: " + *reason);
    return;
  }
  cm->SpawnTubes();
  cm->SetAvailableItemList();
  cm->SpawnBalls();
  if (CameraController* camera = manager->scene().camera) camera->UpdateCameraSize();
  for (Step& s : steps) {
    Container* tube = cm->GetContainer(s.tubeIndex);
    s.toClickOn = tube != nullptr ? &tube->gameObject() : nullptr;
    s.handPos = tube != nullptr ? &tube->transform() : nullptr;
  }
  PlaceMarkers();
}

void Tutorial::PlaceMarkers() {
  const ContainerManager* cm = Board();
  auto place = [cm](const std::vector<platform::GameObject*>& markers, const std::vector<int>& tubes) {
    for (size_t i = 0; i < markers.size(); ++i) {
      if (markers[i] == nullptr) continue;
      markers[i]->SetActive(false);
      const Container* tube = cm != nullptr && i < tubes.size() ? cm->GetContainer(tubes[i]) : nullptr;
      if (tube != nullptr) markers[i]->transform().SetPosition(tube->transform().position() + platform::Vec3(0, 2.6f, 0));
    }
  };
  place(ticks, tickTubes);
  place(crosses, crossTubes);
}

// Closes the tubes of all SPRITE2D steps, so that the one EnableStep opens next is the only step
// tube taking taps.
void Tutorial::DisableAllSteps() {
  for (Step& s : steps) {
    if (s.objectType != ObjectType::SPRITE2D) continue;
    SetColliderEnabled(s.toClickOn, false);
    if (s.guideText != nullptr) s.guideText->gameObject().SetActive(false);
  }
}

void Tutorial::EnableStep() {
  if (Finished()) return;
  Step& s = steps[static_cast<size_t>(currStepIndex)];
  if (s.objectType != ObjectType::SPRITE2D) return;
  // A tap the tube would refuse (its balls still moving) must not advance the tutorial either:
  // the step's tube takes taps once the board is still.
  if (const ContainerManager* cm = Board(); cm != nullptr && cm->MoveRunning()) {
    Invoke([this] { EnableStep(); }, kBoardBusyRetry, "EnableStep");
    return;
  }
  SetColliderEnabled(s.toClickOn, true);
  if (TutorialManager* m = manager; m != nullptr && m->handObj != nullptr && s.handPos != nullptr) {
    m->handObj->SetActive(true);
    // The fingertip is at the picture's top: under the tube pointing up, or above it turned down.
    const platform::Vec3 offset = s.isHandInverted ? platform::Vec3(0, 2.45f, 0) : platform::Vec3(0.15f, -2.35f, 0);
    m->handObj->transform().SetPosition(s.handPos->position() + offset);
    m->handObj->transform().SetEulerZ(s.isHandInverted ? 180.0f : 0.0f);
  }
  if (s.guideText != nullptr) {
    s.guideText->gameObject().SetActive(true);
    s.guideText->text = s.textToDisplay;
  }
  if (s.toClickOn != nullptr) {
    StepClick* click = s.toClickOn->GetComponent<StepClick>();
    if (click == nullptr) click = s.toClickOn->AddComponent<StepClick>();
    click->manager = manager;
  }
  for (size_t i = 0; i < ticks.size() && i < s.ticks.size(); ++i) Show(ticks[i], s.ticks[i]);
  for (size_t i = 0; i < crosses.size() && i < s.crosses.size(); ++i) Show(crosses[i], s.crosses[i]);
}

void Tutorial::EnableNextStep() {
  // Taps after the last step (a fast second tap within its second) change nothing.
  if (Finished()) return;
  ++currStepIndex;
  if (Finished()) {
    // The last step's tube and text are left as they are during this second, which gives the final
    // move time to be seen.
    Invoke([this] { NextTutorial(); }, kNextTutorialDelay, "NextTutorial");
    return;
  }
  // Closed at once, not when the next step opens, so a second tap within the 0.2 s delay cannot
  // skip a step.
  DisableAllSteps();
  Invoke([this] { EnableStep(); }, kNextStepDelay, "EnableStep");
}

void Tutorial::NextTutorial() {
  if (manager != nullptr) manager->EnableNextTutorial();
}

// TutorialManager.

void TutorialManager::Awake() {
  // Only fills an empty slot; Start then makes its own manager the instance in any case.
  if (instance == nullptr) instance = this;
}

void TutorialManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void TutorialManager::Start() {
  instance = this;
  if (InputLock* lock = scene_.inputLock) lock->ReleaseCover();
  if (ScreenFlow* screens = scene_.screens) screens->HideForTutorial();
  DiableAllTutorials();
  EnableTutorial(currentTutorialIndex);
}

// After the last tutorial the index equals the list's size, so a late tap finds no tutorial and
// does nothing.
Tutorial* TutorialManager::CurrentTutorial() const {
  if (currentTutorialIndex < 0 || currentTutorialIndex >= static_cast<int>(tutorials.size())) return nullptr;
  return tutorials[static_cast<size_t>(currentTutorialIndex)];
}

void TutorialManager::EnableTutorial(int tutorialIndex) {
  // The event text uses the member, not the argument; both callers pass that same member, so the
  // two agree.
  const std::string text = "Tutorial Started " + std::to_string(currentTutorialIndex);
  platform::Log(text);
  platform::ProgressionAnalytics().DesignEvent(text, std::nullopt);
  platform::ProgressionAnalytics().ProgressionEvent(platform::ProgressionStatus::Start, text);
  if (tutorialIndex >= 0 && tutorialIndex < static_cast<int>(tutorials.size())) {
    tutorials[static_cast<size_t>(tutorialIndex)]->gameObject().SetActive(true);
  }
}

void TutorialManager::DiableAllTutorials() {
  for (Tutorial* t : tutorials) {
    if (t != nullptr) t->gameObject().SetActive(false);
  }
}

void TutorialManager::EnableNextTutorial() {
  const std::string text = "Tutorial Ended " + std::to_string(currentTutorialIndex);
  platform::Log(text);
  platform::ProgressionAnalytics().DesignEvent(text, std::nullopt);
  platform::ProgressionAnalytics().ProgressionEvent(platform::ProgressionStatus::Complete, text);
  ++currentTutorialIndex;
  if (currentTutorialIndex >= static_cast<int>(tutorials.size())) {
    platform::Log("Tutorials complete");
    prefs_table::IsTutorialOn.Set(0);
    platform::prefs::Save();
    if (PlayState* play = scene_.play) play->isTutorialOn = false;
    if (handObj != nullptr) handObj->SetActive(false);
    if (ScreenFlow* screens = scene_.screens) screens->LoadSceneAgain();
    return;
  }
  DiableAllTutorials();
  EnableTutorial(currentTutorialIndex);
}

// StepClick.

void StepClick::OnMouseDown() {
  if (!platform::GetMouseButtonDown(0)) return;
  if (Tutorial* t = manager != nullptr ? manager->CurrentTutorial() : nullptr) {
    t->EnableNextStep();
  }
}
