#include "levels/board_flow.h"

#include "board/container_manager.h"
#include "economy/app_constant.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "presentation/audio_manager.h"
#include "solver/power_up_manager.h"
#include "solver/puzzle_solver.h"

bool BoardFlow::TapsAllowed() const { return !AppConstant::isMainMenu() && AppConstant::isEnableSelection(); }

std::vector<Move>* BoardFlow::History() {
  GameManager* gm = GameManager::GM;
  return gm != nullptr && gm->powerUpManager != nullptr ? &gm->powerUpManager->moves : nullptr;
}

void BoardFlow::MoveStarted(const Pour& pour) {
  if (std::vector<Move>* moves = History()) moves->push_back(Move{pour, {}});
}

void BoardFlow::TubeSorted() {
  if (LevelManager::LM != nullptr && ContainerManager::CM != nullptr) {
    LevelManager::LM->CheckSortedContainers(ContainerManager::CM->itemCount);
  }
}

void BoardFlow::MoveEnded(const Pour& pour) {
  if (std::vector<Move>* moves = History(); moves != nullptr && !moves->empty() && moves->back().moveItems.empty()) {
    moves->pop_back();
  }
  // The tube gave back its move hold before this, so a stuck-help alert the solver shows keeps
  // the tubes locked with its own.
  if (GameManager::GM != nullptr && GameManager::GM->puzzleSolver != nullptr) {
    GameManager::GM->puzzleSolver->CheckPlayingMoveFromSolver(pour.origin, pour.destination);
  }
}

void BoardFlow::PlayCue(BoardCue cue) {
  switch (cue) {
    case BoardCue::tubeSelect: PlaySound(SoundName::tubeSelect); break;
    case BoardCue::tubeDeselect: PlaySound(SoundName::tubeDeselect); break;
    case BoardCue::addBall: PlaySound(SoundName::addBall); break;
    case BoardCue::LevelComplete: PlaySound(SoundName::LevelComplete); break;
  }
}
