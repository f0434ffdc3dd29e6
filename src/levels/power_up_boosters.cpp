// The boosters carried out on the board.
#include <optional>
#include <string>

#include "board/camera_controller.h"
#include "board/container.h"
#include "board/container_manager.h"
#include "board/container_pos.h"
#include "economy/app_constant.h"
#include "levels/level_manager.h"
#include "levels/power_up_manager.h"
#include "platform/log.h"
#include "presentation/audio_manager.h"
#include "services/analytic_events_sort.h"
#include "solver/puzzle_solver.h"

bool PowerUpManager::PerformUndo() {
  if (moves.empty()) {
    platform::Log(" NO MOVE TO UNDO ");
    return false;
  }
  PlaySound(SoundName::tubeDeselect);
  ContainerManager* cm = scene_.cm;
  if (cm != nullptr) cm->DeselectAllContainers();
  const Move last = moves.back();
  moves.pop_back();
  // The inverse of the recorded pour on the state, then the tubes follow it.
  if (cm == nullptr || !UndoPour(cm->state, last.pour)) {
    platform::LogWarning("Undo: the board does not show the last move's result");
    return true;
  }
  Container* origin = cm->GetContainer(last.pour.origin);
  Container* destination = cm->GetContainer(last.pour.destination);
  if (origin == nullptr || destination == nullptr) return true;
  for (int i = 0; i < last.pour.count; ++i) {
    Item* ball = destination->GetLastItem();
    if (ball == nullptr) break;
    // One ball after another, about as far apart as a move carries them.
    origin->AddItemFrom(ball, *destination, 0.16f * static_cast<float>(i));
    destination->RemoveFromLast(false);
  }
  destination->ShowSorted(cm->IsSortedInState(destination->id));
  origin->ShowSorted(cm->IsSortedInState(origin->id));
  return true;
}

bool PowerUpManager::PerformHint() {
  PuzzuleSolver* solver = scene_.play != nullptr ? scene_.play->puzzleSolver : nullptr;
  std::optional<PlayableMove> move = solver != nullptr ? solver->PlayPuzzleSolver() : std::nullopt;
  if (!move || move->origin == nullptr || move->destination == nullptr) {
    platform::Log("No hint available");
    return false;
  }
  // A hint still on display for other tubes ends first.
  if (hintDestination != nullptr && hintDestination != move->destination) hintDestination->StopShakeAnimationRepeat();
  hintOrigin = move->origin;
  hintDestination = move->destination;
  hintOrigin->SelectCointainer();
  hintDestination->PlayShakeAnimationRepeat();
  hintShownFrame = platform::Time().frameCount;
  if (const ContainerManager* cm = scene_.cm) hintBoard = cm->state;
  return true;
}

void PowerUpManager::StopHintOnPress() {
  if (hintShownFrame == platform::Time().frameCount) return;
  StopHintAnimation();
}

void PowerUpManager::StopHintAnimation() {
  if (hintOrigin == nullptr || hintDestination == nullptr) return;
  hintOrigin->DeSelectCointainer();
  hintDestination->StopShakeAnimationRepeat();
  hintOrigin = nullptr;
  hintDestination = nullptr;
}

bool PowerUpManager::CanAddContainer(std::string* reason) const {
  const ContainerManager* cm = scene_.cm;
  if (cm == nullptr) {
    if (reason != nullptr) *reason = "there is no board";
    return false;
  }
  const int next = cm->containerCount + 1;
  const ContainerPosList* layouts = cm->Layouts();
  if (!cm->container || layouts == nullptr || layouts->ForTubeCount(next) == nullptr) {
    if (reason != nullptr) *reason = "no layout places " + std::to_string(next) + " tubes";
    return false;
  }
  return true;
}

void PowerUpManager::AddContainerOnWatchAdPowerUp() {
  std::string reason;
  if (!CanAddContainer(&reason)) {
    platform::Log("No tube added: " + reason);
    return;
  }
  ContainerManager& cm = *scene_.cm;
  PlaySound(SoundName::NewTubeAdd);
  cm.containerCount += 1;
  platform::GameObject* made = platform::Instantiate(cm.container, cm.containerParent);
  Container* tube = made != nullptr ? made->GetComponent<Container>() : nullptr;
  if (tube == nullptr) {
    platform::LogError("The tube template has no tube");
    if (made != nullptr) platform::Destroy(made);
    cm.containerCount -= 1;
    return;
  }
  cm.Adopt(*tube);
  cm.state.tubes.push_back(BoardTube{tube->capacity, {}});
  cm.DisableItemsTrailRenderer();

  const ContainerPos& layout = *cm.Layouts()->ForTubeCount(cm.containerCount);
  const int last = cm.containerCount - 1;
  for (int i = 0; i < cm.containerCount && i < static_cast<int>(cm.containers.size()); ++i) {
    Container* c = cm.containers[static_cast<size_t>(i)];
    // Anchors are read as scene coordinates, as when the board was built.
    c->transform().SetPosition(layout.positionList[static_cast<size_t>(i)]->localPosition);
    if (i == last) {
      c->id = i;
      if (newTubeParticle) {
        if (platform::GameObject* effect = platform::Instantiate(newTubeParticle, &c->transform())) {
          effect->transform().localPosition = {0, 0, 0};
          effect->SetActive(true);
        }
      }
    }
  }
  cm.EnableItemsTrailRenderer();
  if (scene_.camera != nullptr) scene_.camera->UpdateCameraSize();
}

void PowerUpManager::SkipLevelPowerUp() {
  if (AnalyticEventsSort* analytics = scene_.run.analytics) {
    analytics->Log_Custom_Level_Event("skip_level", prefs_table::currentLevel.Get());
  }
  if (scene_.lm != nullptr) scene_.lm->LoadNextLevel();
}
