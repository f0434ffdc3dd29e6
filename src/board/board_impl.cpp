#include "board/ball.h"
#include "board/camera_controller.h"
#include "board/color_manager.h"
#include "board/container.h"
#include "board/container_manager.h"
#include "board/container_pos.h"
#include "board/key_gameplay.h"
#include "board/tube.h"

platform::Color ColorManager::GetColor(ColorCode) const { return {1, 1, 1, 1}; }
void Ball::SetItem(ColorCode c, ShapeType s) { color = c; shape = s; }
void Ball::OpenForHint() {}
void Ball::CloseForHint() {}
std::string Ball::ShapePath(ShapeType) { return {}; }
std::string Ball::DetailPath(ShapeType) { return {}; }
ContainerRecord Container::Clone() const { return {}; }
void Container::AddItem(Item*) {}
bool Container::IsContainerSorted() { return false; }
bool Container::IsContainsSameItems() const { return true; }
ColorCode Container::ColorAt(int) const { return ColorCode::NONE; }
platform::Task Container::AddItemFirstTime(Item*, float) { co_return; }
Item* Container::RemoveFromLast(bool) { return nullptr; }
void Container::SelectCointainer() {}
void Container::DeSelectCointainer() {}
void Container::PlayShakeAnimation() {}
void Container::PlayShakeAnimationRepeat() {}
void Container::StopShakeAnimationRepeat() {}
platform::Vec3 Container::SlotPosition(int, float) const { return {}; }
void Tube::OnMouseDown() {}
platform::Task Tube::MoveItem(Container*) { co_return; }
void Tube::RecordMoveItem(Container*, Container*, Item*) {}
bool Tube::IsContainerSorted() { return false; }
void Tube::PlayConfetti() {}
void Tube::HandleTap() {}
ContainerPos* ContainerPosList::ForTubeCount(int) const { return nullptr; }
std::vector<int> board_layout::RowsFor(int) { return {}; }
std::vector<platform::Vec3> board_layout::Anchors(int) { return {}; }
void CameraController::UpdateCameraSize() {}
CameraController::ViewCase CameraController::ViewFor(int) { return {}; }
platform::Vec3 CameraController::MarkerPosition(int) const { return {}; }
platform::Camera* CameraController::Cam() const { return nullptr; }
void KeyGameplay::OnTriggerEnter2D(platform::Component&) {}
void ContainerManager::Awake() {}
void ContainerManager::OnDestroy() {}
bool ContainerManager::InitLevel() { return false; }
std::optional<std::string> ContainerManager::CheckLevelLimits() const { return std::nullopt; }
void ContainerManager::SpawnTubes() {}
void ContainerManager::SetAvailableItemList() {}
void ContainerManager::SpawnBalls() {}
void ContainerManager::SpawnKey() {}
Container* ContainerManager::GetContainer(int) const { return nullptr; }
void ContainerManager::DeselectAllContainers() {}
void ContainerManager::EnableItemsTrailRenderer() {}
void ContainerManager::DisableItemsTrailRenderer() {}
ContainerPosList* ContainerManager::Layouts() const { return nullptr; }
