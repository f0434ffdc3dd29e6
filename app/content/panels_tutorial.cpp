// The tutorial: two small boards that teach lifting a ball, pouring into an empty tube, pouring
// onto the same colour, carrying a run of one colour, and finishing a tube. Every step points
// the hand at the tube to tap.
#include "content/panels_tutorial.h"

#include "content/art_paths.h"
#include "content/ui_kit.h"
#include "platform/sprite.h"
#include "presentation/tutorial_manager.h"

namespace content {

using platform::GameObject;

namespace {

// One line of a board's script. The ticks and crosses follow the order of the board's tickTubes
// and crossTubes, not the tube numbers. With tickTubes {2, 0, 1}, ticks of {true, false, false}
// mark tube 2 alone.
struct StepText {
  int tube;
  const char* text;
  bool inverted;
  std::vector<bool> ticks;
  std::vector<bool> crosses;
};

// Makes a hidden tick or cross under the board. It sets no position, and its sorting order of 8
// keeps it beneath the hand's 20.
GameObject* MakeMarker(platform::Transform* parent, const std::string& name, std::string_view picture) {
  GameObject* o = platform::CreateGameObject(name, parent);
  auto* sprite = o->AddComponent<platform::SpriteRenderer>();
  sprite->sprite = std::string(picture);
  sprite->color = platform::Color(1, 1, 1, 1);
  sprite->size = {0.7f, 0.7f};
  sprite->sortingOrder = 8;
  o->SetActive(false);
  return o;
}

Tutorial* MakeBoard(platform::Transform* parent, platform::Transform* textCanvas, const std::string& name, int tubes, int full,
                    std::vector<ColorCode> items, std::vector<int> tickTubes, std::vector<int> crossTubes,
                    const std::vector<StepText>& steps) {
  GameObject* o = platform::CreateGameObject(name, parent);
  auto* t = o->AddComponent<Tutorial>();
  t->containerCount = tubes;
  t->itemCount = full;
  t->items = std::move(items);
  t->tickTubes = std::move(tickTubes);
  t->crossTubes = std::move(crossTubes);
  for (size_t i = 0; i < t->tickTubes.size(); ++i)
    t->ticks.push_back(MakeMarker(&o->transform(), "Tick" + std::to_string(i), paths::kTick));
  for (size_t i = 0; i < t->crossTubes.size(); ++i) {
    t->crosses.push_back(MakeMarker(&o->transform(), "Cross" + std::to_string(i), paths::kCross));
  }
  platform::Text* guide =
      ui_kit::MakeText(textCanvas, name + "GuideText", {0, 600}, {980, 200}, "", 56, ui_kit::colors::kText, true);
  guide->gameObject().SetActive(false);
  for (const StepText& s : steps) {
    Step step;
    step.objectType = ObjectType::SPRITE2D;
    step.tubeIndex = s.tube;
    step.guideText = guide;
    step.textToDisplay = s.text;
    step.isHandInverted = s.inverted;
    step.ticks = s.ticks;
    step.crosses = s.crosses;
    t->steps.push_back(std::move(step));
  }
  o->SetActive(false);  // the manager shows one board at a time
  return t;
}

}  // namespace

GameObject* BuildTutorial(platform::Transform* textCanvas) {
  GameObject* root = platform::CreateGameObject("TutorialManager");
  auto* manager = root->AddComponent<TutorialManager>();

  GameObject* hand = platform::CreateGameObject("handObj", &root->transform());
  auto* handSprite = hand->AddComponent<platform::SpriteRenderer>();
  handSprite->sprite = std::string(paths::kHand);
  handSprite->color = platform::Color(1, 1, 1, 1);
  handSprite->size = {1.2f, 1.2f};
  handSprite->sortingOrder = 20;
  hand->SetActive(false);
  manager->handObj = hand;

  constexpr ColorCode Y = ColorCode::YELLOW;
  constexpr ColorCode P = ColorCode::PURPLE;
  // Board 1: one ball at a time. Tube 0 holds Y Y Y P, tube 1 P P P Y (bottom first), tube 2 is empty.
  manager->tutorials.push_back(
      MakeBoard(&root->transform(), textCanvas, "Tutorial1", 3, 2, {Y, Y, Y, P, P, P, P, Y}, {2, 0, 1}, {1},
                {
                    {0, "Tap a tube to lift its top ball", false, {false, false, false}, {false}},
                    {2, "An empty tube takes any colour", false, {true, false, false}, {true}},
                    {1, "Now lift this yellow ball", false, {false, false, false}, {false}},
                    {0, "Pour it onto the same colour", false, {false, true, false}, {false}},
                    {2, "Lift the purple ball", true, {false, false, false}, {false}},
                    {1, "Fill a tube with one colour to finish it", false, {false, false, true}, {false}},
                }));
  // Board 2: a run of one colour pours together. Tube 0 holds Y Y P P, tube 1 P P Y Y.
  manager->tutorials.push_back(MakeBoard(&root->transform(), textCanvas, "Tutorial2", 3, 2, {Y, Y, P, P, P, P, Y, Y}, {2}, {1},
                                         {
                                             {0, "Balls of one colour on top move together", true, {false}, {false}},
                                             {2, "Pour them into the empty tube", false, {true}, {true}},
                                             {1, "Lift the two yellow balls", true, {false}, {false}},
                                             {0, "Pour onto yellow to finish the tube", false, {false}, {false}},
                                             {1, "Lift the purple pair", true, {false}, {false}},
                                             {2, "Finish the last tube", false, {false}, {false}},
                                         }));
  for (Tutorial* t : manager->tutorials) t->manager = manager;
  root->SetActive(false);
  return root;
}

}  // namespace content
