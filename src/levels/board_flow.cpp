#include "levels/board_flow.h"

#include "board/container_manager.h"
#include "economy/player_info.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/main_menu_pages.h"
#include "levels/power_up_manager.h"
#include "presentation/audio_manager.h"
#include "rewards/chest_for_animation.h"
#include "services/remote_data_holder.h"
#include "solver/puzzle_solver.h"

std::vector<Move>* BoardFlow::History() { return scene_.powerUps != nullptr ? &scene_.powerUps->moves : nullptr; }

// A refused pour carries nothing and never enters the history, so the moves counter never
// shows it.
void BoardFlow::MoveStarted(const Pour& pour) {
  if (std::vector<Move>* moves = History(); moves != nullptr && pour.count > 0) moves->push_back(Move{pour, {}});
}

void BoardFlow::TubeSorted() {
  if (scene_.lm != nullptr) scene_.lm->CheckSortedContainers(scene_.cm->itemCount);
}

void BoardFlow::MoveEnded(const Pour& pour) {
  if (std::vector<Move>* moves = History();
      moves != nullptr && pour.count > 0 && !moves->empty() && moves->back().moveItems.empty()) {
    moves->pop_back();
  }
  // The tube gave back its move hold before this, so a stuck-help alert the solver shows keeps
  // the tubes locked with its own.
  if (scene_.gm != nullptr && scene_.gm->puzzleSolver != nullptr) {
    scene_.gm->puzzleSolver->CheckPlayingMoveFromSolver(pour.origin, pour.destination);
  }
  if (scene_.gm != nullptr) scene_.gm->RunBoostersWaitingForTheMove();
}

void BoardFlow::PlayCue(BoardCue cue) {
  switch (cue) {
    case BoardCue::tubeSelect: PlaySound(SoundName::tubeSelect); break;
    case BoardCue::tubeDeselect: PlaySound(SoundName::tubeDeselect); break;
    case BoardCue::addBall: PlaySound(SoundName::addBall); break;
    case BoardCue::LevelComplete: PlaySound(SoundName::LevelComplete); break;
  }
}

ShapeType BoardFlow::BallSkin() const {
  const auto active = scene_.profile != nullptr ? scene_.profile->GetActiveItemSkin() : nullptr;
  return active != nullptr ? active->type : ShapeType::CIRCLE;
}

int BoardFlow::KeyChance() const {
  const Currency* keys = scene_.profile != nullptr ? scene_.profile->GetKeys() : nullptr;
  // With a maximum of 3, holding 3 keys gives -1 and holding 2 gives the remote setting. Without a
  // profile the remote setting applies.
  if (keys != nullptr && keys->Count() >= keys->maxCount) return -1;
  return CurrentRemoteData()->key_in_tube_after_level;
}

void BoardFlow::KeyCollected(platform::GameObject& key) {
  // The count is raised before the display is refreshed, so the new number is shown.
  if (Currency* keys = scene_.profile != nullptr ? scene_.profile->GetKeys() : nullptr) keys->SetCount(keys->Count() + 1);
  if (scene_.mainMenu != nullptr) scene_.mainMenu->UpdateKeysUI();
  PlaySound(SoundName::RewardSound);
  if (ChestForAnimation* chest = scene_.chestForAnimation) {
    // StartAnimation takes no argument, so the key is set first. The chest keeps a bare pointer,
    // which does not keep the key alive.
    chest->keyGameplay = &key;
    chest->StartAnimation();
  }
}
