#pragma once
// The first-run tutorial: small prepared boards (Tutorial), each a list of steps (Step) that
// point the hand at the tube to tap, show a guide text and tick / cross markers, and wait for the
// tap (StepClick on the step's tube). After the last step of the last board the tutorial is off
// for good and the scene is reloaded into normal play.
#include <cstdint>
#include <string>
#include <vector>

#include "board/color_code.h"
#include "flow/scene_context.h"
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

class TutorialManager;

class Tutorial : public platform::Component {
 public:
  TutorialManager* manager = nullptr;  // the manager showing it (set when built)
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
  ContainerManager* Board() const;
};

class TutorialManager : public platform::Component {
 public:
  static inline TutorialManager* instance = nullptr;

  int currentTutorialIndex = 0;
  platform::GameObject* handObj = nullptr;
  std::vector<Tutorial*> tutorials;

  // The scene's board registry, gameplay controller, screens and tap lock (before Awake).
  void Bind(const SceneContext& scene) { scene_ = scene; }
  const SceneContext& scene() const { return scene_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void EnableTutorial(int tutorialIndex);
  void DiableAllTutorials();
  void EnableNextTutorial();
  Tutorial* CurrentTutorial() const;

 private:
  SceneContext scene_;
};

// The tap detector on the current step's tube.
class StepClick : public platform::Component {
 public:
  TutorialManager* manager = nullptr;  // whose current tutorial a tap advances
  void OnMouseDown() override;
};
