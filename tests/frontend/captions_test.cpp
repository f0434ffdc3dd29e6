// Every caption the game shows, in every shipped language: translated, and fitting its box at a
// small phone's size and at the full canvas (long words wrap or shrink, never spill over). The
// captions come from a tour of the game on the headless runner: every text of every screen and
// panel (hidden ones too), and those the game writes as it goes (level complete, the wheel, the
// store, the tutorial), gathered at each stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "content/game_scene.h"
#include "content/runner.h"
#include "platform/catalogue.h"
#include "platform/data_folder.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_text.h"
#include "platform/ui.h"
#include "presentation/tutorial_manager.h"

namespace {

namespace catalogue = platform::catalogue;

struct Caption {
  std::string text;
  float fontSize = 0;           // canvas units, the object's scale applied
  float width = 0, height = 0;  // the box, canvas units
  bool bold = false;
  platform::TextAlignment alignment = platform::TextAlignment::Center;
  std::string where;  // the object, for the failure message
  auto Key() const { return std::tie(text, fontSize, width, height, bold); }
  bool operator<(const Caption& o) const { return Key() < o.Key(); }
};

std::string PathOf(const platform::GameObject& o) {
  std::string path = o.name;
  for (const platform::Transform* p = o.transform().parent(); p != nullptr; p = p->parent())
    path = p->gameObject().name + "/" + path;
  return path;
}

// Texts made of digits, signs and symbols only ("12", "+50", "99+", "3/4") need no translation.
bool HasWords(const std::string& text) {
  for (unsigned char c : text) {
    if (std::isalpha(c) != 0 || c >= 0x80) return true;
  }
  return false;
}

class Tour {
 public:
  explicit Tour(std::string dir) : dir_(std::move(dir)) {}

  void Gather() {
    platform::Engine::Current().ForEachObject([this](platform::GameObject& o) {
      const auto* text = o.GetComponent<platform::Text>();
      if (text == nullptr || text->text.empty() || !HasWords(text->text)) return;
      Caption c;
      c.text = text->text;
      c.fontSize = text->fontSize * std::fabs(o.transform().lossyScale().y);
      if (const auto* rt = o.GetComponent<platform::RectTransform>()) {
        const platform::Rect r = rt->WorldRect();
        c.width = r.width, c.height = r.height;
      }
      c.bold = text->bold;
      c.alignment = text->alignment;
      c.where = PathOf(o);
      captions_.insert(c);
    });
    if (TutorialManager::instance != nullptr) {
      for (const Tutorial* t : TutorialManager::instance->tutorials) {
        for (const Step& s : t->steps) {
          if (s.guideText == nullptr || s.textToDisplay.empty()) continue;
          Caption c;
          c.text = s.textToDisplay;
          c.fontSize = s.guideText->fontSize;
          if (const auto* rt = s.guideText->gameObject().GetComponent<platform::RectTransform>()) {
            c.width = rt->WorldRect().width, c.height = rt->WorldRect().height;
          }
          c.bold = s.guideText->bold;
          c.where = "tutorial step";
          captions_.insert(c);
        }
      }
    }
  }

  content::Runner& Start(std::vector<std::pair<std::string, std::string>> prefs, std::vector<std::string> simAds = {}) {
    runner_.reset();
    content::RunnerOptions o;
    o.dataDir = dir_;
    o.catalogueFile = content::DefaultCataloguePath();
    o.prefs = std::move(prefs);
    o.simAds = std::move(simAds);
    o.clock = "2024-03-01T09:00:00Z";
    runner_ = std::make_unique<content::Runner>(std::move(o));
    EXPECT_TRUE(runner_->Start());
    return *runner_;
  }

  // Carries out the lines, gathering after each; a line that cannot be done is skipped (the
  // tour goes on: what it reaches is what is checked).
  void Visit(std::initializer_list<const char*> lines) {
    for (const char* line : lines) {
      std::ostringstream out;
      if (!runner_->Execute(line, out) && std::getenv("TUBESORT_TOUR_LOG") != nullptr)
        std::fprintf(stderr, "tour: %s: %s\n", line, out.str().c_str());
      Gather();
    }
  }

  const std::set<Caption>& captions() const { return captions_; }
  void Stop() { runner_.reset(); }

 private:
  std::string dir_;
  std::unique_ptr<content::Runner> runner_;
  std::set<Caption> captions_;
};

const std::set<Caption>& TourCaptions() {
  static const std::set<Caption> captions = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tubesort-captions-XXXXXX").string();
    EXPECT_NE(::mkdtemp(tmpl.data()), nullptr);
    Tour tour(tmpl);
    // A first run: the consent panel and the agreement on the splash, then the tutorial.
    tour.Start({}, {"consent=applies"});
    tour.Visit({"frames 30", "drag confirmSlider 1000 0", "drag consentSlider 1000 0", "wait 0.5", "tap validateBtn", "wait 0.5",
                "tap AcceptBtn", "until-game 10", "wait 1"});
    // A returning player: the menu's pages, the wheel, the store, the panels, a level won.
    tour.Start({{"EulaAccepted", "1"}, {"IsTutorialOn", "0"}, {"currentLevel", "4"}, {"maxLevelsPlayed", "30"}});
    tour.Visit({"until-game 10",
                "wait 1",
                "tap LevelsTab",
                "wait 0.6",
                "tap OpenLevelsBtn",
                "wait 0.6",
                "key escape",
                "wait 0.6",
                "tap SpinTab",
                "wait 0.6",
                "tap spin",
                "wait 7",
                "tap ClaimRewardpanel/Box/closeBtn",
                "wait 1",
                "tap SpinPanel/panel/close",
                "wait 0.6",
                "tap StoreTab",
                "wait 0.6",
                "tap BackgroundStoreBtn",
                "wait 0.3",
                "tap PowerUpStoreBtn",
                "wait 0.3",
                "tap SettingsTab",
                "wait 0.6",
                "tap SettingsPanel/Box/CloseBtn",
                "wait 0.6",
                "tap HomeTab",
                "wait 0.6",
                "tap GiftBoxBtn",
                "wait 0.6",
                "tap GiftBoxPanel/Box/closeBtn",
                "wait 0.6",
                "tap ChestBtn",
                "wait 0.6",
                "tap ChestPanel/panel/closeBtn",
                "wait 0.6",
                "tap PlayBtn",
                "wait 1.5",
                "tap PauseBtn",
                "wait 0.6",
                "tap ResumeBtn",
                "wait 0.6",
                "until-idle 20",
                "play-plan",
                "wait 3",
                "tap CollectBtn",
                "wait 2",
                "tap AddTubeBtn",
                "wait 0.6",
                "advance-clock 90000",
                "wait 1"});
    tour.Stop();
    std::filesystem::remove_all(tmpl);
    return tour.captions();
  }();
  return captions;
}

std::optional<catalogue::Messages> Spanish() {
  const std::string path = catalogue::LocaleDir() + "/es/LC_MESSAGES/tubesort.mo";
  std::string error;
  const auto bytes = platform::ReadWholeFile(path, 1u << 22, &error);
  EXPECT_TRUE(bytes.has_value()) << path << ": " << error;
  if (!bytes) return std::nullopt;
  auto m = catalogue::ParseMo(*bytes, &error);
  EXPECT_TRUE(m.has_value()) << path << ": " << error;
  return m;
}

TEST(Captions, TheTourReachesTheScreensItMeans) {
  std::set<std::string> texts;
  for (const Caption& c : TourCaptions()) texts.insert(c.text);
  for (const char* expected : {"SETTINGS", "Sound", "Symbols", "ACCEPT", "RATE US", "CLAIM"}) {
    EXPECT_TRUE(texts.count(expected)) << expected;
  }
  EXPECT_GT(texts.size(), 120u);
}

TEST(Captions, EveryCaptionHasItsSpanishText) {
  auto es = Spanish();
  ASSERT_TRUE(es.has_value());
  catalogue::Use(*es);
  std::set<std::string> missing;
  for (const Caption& c : TourCaptions()) {
    if (!catalogue::HasTranslation(c.text)) missing.insert(catalogue::Template(c.text) + "    (" + c.where + ")");
  }
  catalogue::Use({"en", {}});
  std::string list;
  for (const std::string& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " captions without a Spanish text:" << list;
}

// What the renderer does with a caption in its box: wrap at the box's width, shrink when it still
// does not fit. A caption fits when what comes out stays inside the box (a sliver of tolerance
// for the antialiased edge).
TEST(Captions, EveryCaptionFitsItsBoxInEveryLanguageAtPhoneAndFullSize) {
  platform::sdl::TextCache texts;
  ASSERT_TRUE(texts.available()) << "no font";
  auto es = Spanish();
  ASSERT_TRUE(es.has_value());
  struct Screen {
    int width, height;
  };
  int checked = 0;
  for (const std::string& language : catalogue::Languages()) {
    if (language == "en") catalogue::Use({"en", {}});
    else catalogue::Use(*es);
    for (const Screen screen : {Screen{360, 640}, Screen{1080, 1920}}) {
      const float scale = static_cast<float>(screen.width) / 1080.0f;
      std::set<std::string> overflowing;
      for (const Caption& c : TourCaptions()) {
        if (c.width <= 0 || c.height <= 0) continue;
        const std::string& shown = catalogue::Shown(c.text);
        const int px = static_cast<int>(std::lround(c.fontSize * scale));
        const int w = static_cast<int>(c.width * scale), h = static_cast<int>(c.height * scale);
        if (px < 2) continue;
        const auto align = c.alignment == platform::TextAlignment::Left    ? platform::sdl::TextAlign::Left
                           : c.alignment == platform::TextAlignment::Right ? platform::sdl::TextAlign::Right
                                                                           : platform::sdl::TextAlign::Center;
        const platform::sdl::TextCache::Rendered* r = texts.Get(shown, px, c.bold, align, w, h);
        ASSERT_NE(r, nullptr) << shown;
        ++checked;
        if (r->sprite.width > w + w / 50 + 1 || r->sprite.height > h + h / 20 + 1) {
          std::ostringstream line;
          line << "\"" << shown << "\" " << r->sprite.width << "x" << r->sprite.height << " in " << w << "x" << h << " ("
               << c.where << ")";
          overflowing.insert(line.str());
        }
      }
      texts.EndFrame();
      std::string list;
      for (const std::string& o : overflowing) list += "\n  " + o;
      EXPECT_TRUE(overflowing.empty()) << language << " at " << screen.width << "x" << screen.height << ": " << overflowing.size()
                                       << " captions spill out of their box:" << list;
    }
  }
  catalogue::Use({"en", {}});
  EXPECT_GT(checked, 400);
}

}  // namespace
