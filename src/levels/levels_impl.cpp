/*
 * Supplies definitions that do no work: empty bodies, or neutral results such as zero, false,
 * null, an empty string or nullopt. What does hold state is the solver link, which builds a solver
 * over its host, and the catalogue and stars accessors, which own one object apiece. Several
 * members, such as UiBottomButtons::ActiveButtonSprite, also have working bodies in main_menu.cpp;
 * a program may hold one definition of each, so the two files cannot be linked together.
 */
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/level_writer_link.h"
#include "levels/levels_panel.h"
#include "levels/main_menu_bottom_panel.h"
#include "levels/main_menu_ui.h"
#include "levels/set_background.h"
#include "levels/solver_link.h"
#include "levels/ui_manager.h"
#include "solver/buy_powerup_gameplay_panel.h"

void LevelManager::Awake() {}
void LevelManager::OnDestroy() {}
void LevelManager::Start() {}
bool LevelManager::CheckSortedContainers(int) { return false; }
bool LevelManager::CheckSortedContainersAlready(int) { return false; }
void LevelManager::LoadNextLevel() {}
// The co_return makes this a coroutine that finishes without waiting for anything; with an empty
// body the function would have no Task to return.
platform::Task LevelManager::LevelCompleteSequence() { co_return; }
void LevelManager::ReplayFromFirstLevel() {}
void LevelManager::SetLevel() {}
void LevelManager::Advance() {}
void SetBackground::SetUiBackground(BackgroundType) {}
std::string SetBackground::PicturePath(BackgroundType) { return {}; }
void SetBackground::Start() {}
void SetBackground::Update() {}
void GameManager::Awake() {}
void GameManager::Start() {}
void GameManager::Update() {}
void GameManager::OnDestroy() {}
void GameManager::ApplySelectedSkinItem() {}
void GameManager::ApplySelectedBackground() {}
void GameManager::GotoShopPowerUpPanel() {}
void GameManager::CloseShopPanel() {}
void GameManager::NextSceneLoad(float) {}
void GameManager::UpdateMovesText() {}
void GameManager::OnGameSceneLoaded() {}
void UiBottomButtons::ActiveButtonSprite() {}
void UiBottomButtons::DeActiveButtonSprite() {}
void MainMenuBottomPanel::SetActiveButton(int) {}
void MainMenuBottomPanel::MovePanelTo(float) {}
void MainMenuUI::OnEnable() {}
void FadeInCanvas::SetCanvasOff() {}
void DisableOnAnimationEnd::Disableobject() {}
// The host describes an empty board: with zero containers and zero items, a loop bounded by these
// counts never reaches the null colour or the null container.
int BoardSolverHost::ContainerCount() const { return 0; }
int32_t BoardSolverHost::ContainerId(int) const { return 0; }
int32_t BoardSolverHost::ContainerCapacity(int) const { return 0; }
int BoardSolverHost::ContainerItemCount(int) const { return 0; }
const ColorCode* BoardSolverHost::ContainerItemColor(int, int) const { return nullptr; }
int BoardSolverHost::LevelItemCount() const { return 0; }
Container* BoardSolverHost::GetContainer(int32_t) const { return nullptr; }
bool BoardSolverHost::IsTutorialOn() const { return false; }
bool BoardSolverHost::IsLevelCompleted() const { return false; }
void BoardSolverHost::NoMovesLeftHelp() {}
void BoardSolverHost::OnBestMovesSet(int32_t) {}
SolverLink::SolverLink() : solver_(std::make_unique<PuzzuleSolver>(&host_)) {}
SolverLink::~SolverLink() = default;
void SolverLink::Awake() {}
void SolverLink::OnDestroy() {}
std::optional<MoveItem> SolverLink::NextMove(PuzzuleSolver&) { return std::nullopt; }
// The static is built on the first call and lives until the program ends. Callers share it by
// reference, so a change made by one is seen by the next.
LevelsData& level_writer_link::Catalogue() { static LevelsData d; return d; }
StarsLevels& level_writer_link::Stars() { static StarsLevels s; return s; }
void level_writer_link::LoadCatalogueText(const std::string&) {}
void level_writer_link::WriteStarsData(int, float) {}
