#pragma once
// The first-run tutorial: small prepared boards (Tutorial), each a list of steps (Step) that
// point the hand at the tube to tap, show a guide text and tick / cross markers, and wait for the
// tap (StepClick on the step's tube). After the last step of the last board the tutorial is off
// for good and the scene is reloaded into normal play.
#include <cstdint>
#include <string>
#include <vector>

#include "board/color_code.h"
#include "platform/scene.h"
#include "platform/ui.h"

enum class ObjectType : int32_t { UI = 0, SPRITE2D = 1, OBJECT3D = 2 };

struct Step {
  ObjectType objectType = ObjectType::SPRITE2D;
  platform::GameObject* toClickOn = nullptr;
  platform::Transform* handPos = nullptr;
  platform::Text* guideText = nullptr;
  std::string textToDisplay;
  bool isHandInverted = false;
  std::vector<bool> ticks;
  std::vector<bool> crosses;
  // Authored: the tube of the board this step points at; toClickOn and handPos are that tube's
  // once the board is built.
  int tubeIndex = -1;
};

class Tutorial : public platform::Component {
 public:
  int currStepIndex = 0;
  std::vector<Step> steps;
  std::vector<platform::GameObject*> ticks;
  std::vector<platform::GameObject*> crosses;

  // The board, as a catalogue entry: tubes, full tubes, colours bottom first.
  int containerCount = 0;
  int itemCount = 0;
  std::vector<ColorCode> items;
  // The tube each marker hovers over (same order as ticks / crosses).
  std::vector<int> tickTubes;
  std::vector<int> crossTubes;

  void OnEnable() override;
  void OnDisable() override;

  void DisableAllSteps();
  void EnableStep();
  void EnableNextStep();
  void NextTutorial();
  bool Finished() const { return currStepIndex >= static_cast<int>(steps.size()); }

 private:
  void BuildBoard();
  void PlaceMarkers();
};

class TutorialManager : public platform::Component {
 public:
  static inline TutorialManager* instance = nullptr;

  int currentTutorialIndex = 0;
  platform::GameObject* handObj = nullptr;
  std::vector<Tutorial*> tutorials;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void EnableTutorial(int tutorialIndex);
  void DiableAllTutorials();
  void EnableNextTutorial();
  Tutorial* CurrentTutorial() const;
};

// The tap detector on the current step's tube.
class StepClick : public platform::Component {
 public:
  void OnMouseDown() override;
};
