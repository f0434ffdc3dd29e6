#include "probe.h"

#include <cmath>

#include "board/ball.h"
#include "board/container.h"
#include "board/container_manager.h"
#include "economy/app_constant.h"
#include "economy/player_info.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/ui_manager.h"
#include "platform/catalogue.h"
#include "platform/json.h"
#include "platform/physics2d.h"
#include "platform/sprite.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "presentation/tutorial_manager.h"
#include "rewards/level_complete_panel.h"
#include "solver/puzzle_solver.h"

namespace web {
namespace {

using platform::GameObject;
using platform::Json;

bool Shown(const GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

Json Point(platform::web::WebApp& app, const GameObject& o) {
  platform::Vec2 at;
  if (!app.ObjectToPixels(o, at)) return nullptr;
  return Json{{"x", std::lround(at.x)}, {"y", std::lround(at.y)}};
}

bool BallsAtRest() {
  const ContainerManager* cm = ContainerManager::CM;
  if (cm == nullptr || cm->containers.empty() || !AppConstant::isEnableSelection(InputLock::Current())) return false;
  for (const Container* c : cm->containers) {
    for (const Item* item : c->items) {
      if (platform::TweenCount(item->gameObject()) > 0) return false;
    }
  }
  return true;
}

const GameObject* TutorialTarget() {
  const TutorialManager* m = TutorialManager::instance;
  const Tutorial* t = m != nullptr ? m->CurrentTutorial() : nullptr;
  if (t == nullptr || t->Finished() || m->handObj == nullptr || !m->handObj->activeSelf()) return nullptr;
  const Step& s = t->steps[static_cast<size_t>(t->currStepIndex)];
  const auto* area = s.toClickOn != nullptr ? s.toClickOn->GetComponent<platform::Collider2D>() : nullptr;
  return area != nullptr && area->enabled() ? s.toClickOn : nullptr;
}

std::string Screen() {
  const UiManager* ui = UiManager::instance;
  if (ui == nullptr) return Shown(platform::FindObject("AcceptBtn")) ? "agreement" : "";
  if (ui->levelCompletePanel() != nullptr && Shown(&ui->levelCompletePanel()->gameObject())) return "complete";
  if (TutorialManager::instance != nullptr) return "tutorial";
  if (AppConstant::isMainMenu(InputLock::Current()) && Shown(ui->mainMenu()->menuPanelScroll)) return "menu";
  if (Shown(&ui->gameScreen()->gameObject()) && !AppConstant::isMainMenu(InputLock::Current())) return "game";
  return "";
}

Json State(platform::web::WebApp& app) {
  Json j = Json::object();
  j["screen"] = Screen();
  j["level"] = LevelManager::LM != nullptr ? LevelManager::LM->currentLevel + 1 : 0;
  const GameManager* gm = GameManager::GM;
  const PlayerInfo* profile = gm != nullptr ? gm->scene().profile : nullptr;
  j["gems"] = profile != nullptr && profile->GetGems() != nullptr ? profile->GetGems()->Count() : -1;
  j["keys"] = profile != nullptr && profile->GetKeys() != nullptr ? profile->GetKeys()->Count() : -1;
  j["completed"] = gm != nullptr && gm->isLevelCompleted;
  j["atRest"] = BallsAtRest();
  bool selected = false;
  if (const ContainerManager* board = ContainerManager::CM) {
    for (const Container* c : board->containers) selected = selected || c->isSelected;
  }
  j["selected"] = selected;
  if (const GameObject* target = TutorialTarget(); target != nullptr && BallsAtRest()) j["tap"] = Point(app, *target);
  const PuzzuleSolver* solver = gm != nullptr ? gm->puzzleSolver : nullptr;
  j["optimum"] = solver != nullptr ? solver->optimalMoves : -1;
  const ContainerManager* cm = ContainerManager::CM;
  if (solver != nullptr && cm != nullptr && solver->answers &&
      solver->movesPlayedFromSolver < static_cast<int>(solver->answers->size())) {
    const MoveItemPS& move = (*solver->answers)[static_cast<size_t>(solver->movesPlayedFromSolver)];
    const Container* from = cm->GetContainer(move.origin.id);
    const Container* to = cm->GetContainer(move.destination.id);
    if (from != nullptr && to != nullptr) j["next"] = Json::array({Point(app, from->gameObject()), Point(app, to->gameObject())});
  }
  return j;
}

Json Object(platform::web::WebApp& app, const std::string& name) {
  const GameObject* o = platform::FindObject(name);
  Json j = Json::object();
  j["shown"] = Shown(o);
  if (o == nullptr) return j;
  if (Json at = Point(app, *o); !at.is_null()) {
    j["x"] = at["x"];
    j["y"] = at["y"];
  }
  if (const auto* own = o->GetComponent<platform::Text>(); own != nullptr && !own->text.empty()) j["text"] = own->text;
  // What the screen shows of it: the caption in the current language.
  auto showText = [&j] {
    if (j.contains("text")) j["shownText"] = platform::catalogue::Shown(j["text"].get<std::string>());
  };
  for (const platform::Transform* c : o->transform().children()) {
    if (j.contains("text")) break;
    if (const auto* caption = c->gameObject().GetComponent<platform::Text>(); caption != nullptr && !caption->text.empty()) {
      j["text"] = caption->text;
    }
  }
  showText();
  if (const auto* rt = o->GetComponent<platform::RectTransform>()) {
    const platform::Rect r = rt->WorldRect();
    const platform::Vec2 a = app.CanvasToPixels({r.x, r.yMax()});
    const platform::Vec2 b = app.CanvasToPixels({r.xMax(), r.y});
    j["rect"] = Json::array({std::lround(a.x), std::lround(a.y), std::lround(b.x - a.x), std::lround(b.y - a.y)});
  }
  return j;
}

Json Balls(platform::web::WebApp& app) {
  Json out = Json::array();
  const ContainerManager* cm = ContainerManager::CM;
  const platform::Camera* camera = platform::Camera::main();
  if (cm == nullptr || camera == nullptr) return out;
  for (const Container* c : cm->containers) {
    for (const Item* item : c->items) {
      const auto* ball = dynamic_cast<const Ball*>(item);
      if (ball == nullptr || ball->activeSprite == nullptr) continue;
      const platform::Vec2 at = app.CanvasToPixels(camera->WorldToScreen(ball->transform().position()));
      const platform::Color color = ball->activeSprite->color;
      out.push_back(Json{{"x", std::lround(at.x)},
                         {"y", std::lround(at.y)},
                         {"r", std::lround(color.r * 255)},
                         {"g", std::lround(color.g * 255)},
                         {"b", std::lround(color.b * 255)}});
    }
  }
  return out;
}

}  // namespace

std::string Probe(platform::web::WebApp& app, std::string_view query) {
  if (query == "state") return State(app).dump();
  if (query == "balls") return Balls(app).dump();
  if (query.substr(0, 7) == "object ") return Object(app, std::string(query.substr(7))).dump();
  return "{}";
}

}  // namespace web
