#pragma once
// What the game scene's components need of each other, handed to them when the scene is built.
// A missing piece is a wiring fault of the scene build: Check logs each one as an error (and
// stops a debug build), and the scene build test fails on it.
#include <string>
#include <vector>

class ChestPanel;
class ClaimRewardpanel;
class ContainerManager;
class GameManager;
class GameStorePanel;
class GiftBoxPanel;
class InputLock;
class LevelManager;
class PowerUpManager;
class SettingPanel;
class SpinPanel;
class UiManager;

struct SceneContext {
  GameManager* gm = nullptr;
  LevelManager* lm = nullptr;
  ContainerManager* cm = nullptr;
  UiManager* ui = nullptr;
  PowerUpManager* powerUps = nullptr;
  InputLock* inputLock = nullptr;
  GameStorePanel* store = nullptr;
  ClaimRewardpanel* claimReward = nullptr;
  GiftBoxPanel* giftBox = nullptr;
  ChestPanel* chest = nullptr;
  SpinPanel* spin = nullptr;
  SettingPanel* settings = nullptr;

  // The names of the pieces not handed over.
  std::vector<std::string> Missing() const;
  // Logs every missing piece as an error; a debug build stops on one. True when complete.
  bool Check() const;
};
