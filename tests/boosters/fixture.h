#pragma once
// A private data folder and a headless engine per test, with a gameplay controller holding a
// fresh profile (no scene content).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "economy/player_info.h"
#include "levels/game_manager.h"
#include "platform/data_folder.h"
#include "platform/headless/headless_app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/remote_data_holder.h"

class DataFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tubesort-boosters-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the name is copied to dir_ only after the
    // call.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    platform::SetPersistentDataPath(dir_);
    platform::prefs::Reload();
    platform::ClearLogLines();
    CurrentRemoteDataHolder().Publish(RemoteData{});
  }
  void TearDown() override {
    CurrentRemoteDataHolder().Publish(RemoteData{});
    platform::prefs::Reload();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
};

class EngineFixture : public DataFolderFixture {
 protected:
  void SetUp() override {
    DataFolderFixture::SetUp();
    app_ = std::make_unique<platform::HeadlessApp>();
    platform::GameObject* root = platform::CreateGameObject("GameManager");
    gm_ = root->AddComponent<GameManager>();
    GameManager::GM = gm_;
    gm_->playerInfo = InitialPlayerInfo();
  }
  void TearDown() override {
    GameManager::GM = nullptr;
    app_.reset();
    DataFolderFixture::TearDown();
  }
  Currency& Gems() { return *gm_->playerInfo.GetGems(); }
  Booster& Stock(BoostersType type) { return *gm_->playerInfo.economy.GetBooster(type); }
  // The gameplay controller's wallet, as a scene hands it to the store and the buttons.
  SceneContext Scene() {
    SceneContext scene;
    scene.gm = gm_;
    scene.profile = &gm_->playerInfo;
    scene.wallet = &gm_->wallet;
    return scene;
  }

  std::unique_ptr<platform::HeadlessApp> app_;
  GameManager* gm_ = nullptr;
};
