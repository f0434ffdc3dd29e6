#pragma once
// A small game scene for board tests: the gameplay controller (profile, history, palette), the
// board registry with the game's templates and layouts, on the headless engine, with a private
// data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/ball.h"
#include "board/container_manager.h"
#include "board/container_pos.h"
#include "board/tube.h"
#include "content/game_scene.h"
#include "content/reset_world.h"
#include "economy/app_constant.h"
#include "levels/board_flow.h"
#include "levels/game_manager.h"
#include "levels/power_up_manager.h"
#include "platform/data_folder.h"
#include "platform/headless/headless_app.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "services/remote_data_holder.h"

using C = ColorCode;
using Stack = std::vector<ColorCode>;

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tubesort-board-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    platform::SetPersistentDataPath(dir_);
    content::ResetWorld(7);
    app_ = std::make_unique<platform::HeadlessApp>();
    content::RegisterGameContent(app_->engine());

    platform::GameObject* gmObj = platform::CreateGameObject("GameManager");
    gm = gmObj->AddComponent<GameManager>();
    gm->powerUpManager = gmObj->AddComponent<PowerUpManager>();
    platform::GameObject* layoutsObj = platform::CreateGameObject("Layouts");
    layouts = layoutsObj->AddComponent<ContainerPosList>();
    for (int n = board_layout::kMinTubes; n <= board_layout::kMaxTubes; ++n) {
      platform::GameObject* l = platform::CreateGameObject("Layout" + std::to_string(n), &layoutsObj->transform());
      auto* pos = l->AddComponent<ContainerPos>();
      for (const platform::Vec3& p : board_layout::Anchors(n)) {
        platform::GameObject* a = platform::CreateGameObject("Anchor", &l->transform());
        a->transform().localPosition = p;
        pos->positionList.push_back(&a->transform());
      }
      layouts->containerPosList.push_back(pos);
    }
    gm->ListOfContainerPositions = layouts;
    platform::GameObject* camObj = platform::CreateGameObject("Main Camera");
    camObj->transform().localPosition = {0, 0, -10};
    camera = camObj->AddComponent<platform::Camera>();
    camera->orthographicSize = 7.1f;
    platform::GameObject* boardObj = platform::CreateGameObject("Board");
    cm = boardObj->AddComponent<ContainerManager>();
    cm->containerParent = &platform::CreateGameObject("Tubes", &boardObj->transform())->transform();
    cm->container = platform::LoadTemplate("Board/Tube");
    cm->item = platform::LoadTemplate("Board/Ball");
    cm->keyGameplay = platform::LoadTemplate("Board/Key");
    lock = platform::CreateGameObject("InputLock")->AddComponent<InputLock>();
    cm->inputLock = lock;
    auto* flow = gmObj->AddComponent<BoardFlow>();
    cm->listener = flow;
    cm->palette = &gm->colorManager;
    cm->containerPosList = layouts;
    context.gm = gm;
    context.cm = cm;
    context.powerUps = gm->powerUpManager;
    context.inputLock = lock;
    context.profile = &gm->playerInfo;
    context.wallet = &gm->wallet;
    context.play = gm;
    context.moves = &gm->powerUpManager->moves;
    gm->Bind(context);
    gm->powerUpManager->Bind(context);
    flow->Bind(context);
    app_->Step(1);
  }

  // The board's part of the scene context (no screens).
  SceneContext context;

  // The published remote data is reached through a free function and outlives the fixture.
  // Publishing a default one keeps a chance set by SetKeyChance from reaching the next test. The
  // folder goes last, and the error_code form reports a failed removal instead of throwing.
  void TearDown() override {
    app_.reset();
    CurrentRemoteDataHolder().Publish(RemoteData{});
    platform::prefs::Reload();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Builds tubes holding `stacks` (bottom first), each of `capacity`, and lets the balls land.
  // Boards have at least three tubes: shorter lists get empty tubes at the end.
  void SetStacks(std::vector<Stack> stacks, int itemCount = -1) {
    while (stacks.size() < 3) stacks.emplace_back();
    cm->containerCount = static_cast<int>(stacks.size());
    cm->itemCount = itemCount < 0 ? 0 : itemCount;
    cm->SpawnTubes();
    ASSERT_EQ(cm->containers.size(), stacks.size());
    for (size_t t = 0; t < stacks.size(); ++t) {
      for (ColorCode c : stacks[t]) {
        platform::GameObject* o = platform::Instantiate(cm->item, cm->containers[t]->transform().position(), nullptr);
        Item* it = o->GetComponent<Item>();
        it->board = cm;
        it->SetItem(c, ShapeType::CIRCLE);
        cm->containers[t]->AddItem(it);
      }
      cm->containers[t]->IsContainerSorted();
    }
    if (itemCount < 0) {
      int colours = 0;
      for (const Stack& s : stacks) colours += s.empty() ? 0 : 1;
      cm->itemCount = colours;
    }
    cm->RebuildState();
    Settle();
  }

  // The limit turns an animation that never ends into a failure instead of a hang. As in every
  // helper with an ASSERT, a failure returns from the helper only and the calling test goes on.
  void Settle() { ASSERT_TRUE(app_->RunUntilIdle(30)); }

  // Lets the board's tasks end, then removes every tube.
  void ClearBoard() {
    // Waiting comes first because running tasks may still move balls of the tubes destroyed next.
    Settle();
    for (Container* t : cm->containers) platform::Destroy(&t->gameObject());
    cm->containers.clear();
    cm->selectedContainer = nullptr;
    cm->spawnedKey = nullptr;
    gm->powerUpManager->moves.clear();
    app_->Step(1);
  }

  // Reads the balls from the tube objects and not from cm->state, so a test can check one against
  // the other. The id must exist, as GetContainer returns null for an unknown one.
  Stack StackOf(int id) const {
    Stack s;
    const Container* c = cm->GetContainer(id);
    for (int i = 0; i < static_cast<int>(c->items.size()); ++i) s.push_back(c->ColorAt(i));
    return s;
  }

  // The cast is unchecked: it holds as long as the tube template carries a Tube as its Container.
  Tube* TubeAt(int id) const { return static_cast<Tube*>(cm->GetContainer(id)); }

  // A tap on a tube as the player makes it (through the input system), then one frame.
  void Tap(int id) {
    // Asserts only that the tap was delivered. It also passes while taps are locked, so a test of
    // refused taps has to look at the selection or the stacks.
    ASSERT_TRUE(platform::Input().TapObject(cm->GetContainer(id)->gameObject()));
    app_->Step(1);
  }

  // Publishes a fresh RemoteData, so every other field goes back to its default. Call it before
  // InitLevel, which is where the key is placed.
  void SetKeyChance(int percent) {
    RemoteData r;
    r.key_in_tube_after_level = percent;
    CurrentRemoteDataHolder().Publish(r);
  }

  std::string dir_;
  std::unique_ptr<platform::HeadlessApp> app_;
  // The fixture does not own the objects behind these pointers; they are not to be used once
  // TearDown has reset app_.
  GameManager* gm = nullptr;
  ContainerManager* cm = nullptr;
  InputLock* lock = nullptr;
  ContainerPosList* layouts = nullptr;
  platform::Camera* camera = nullptr;
};
