#include "platform/scene.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_app.h"
#include "probe.h"

namespace {

using namespace platform;
using probe::Journal;
using probe::Of;
using probe::Recorder;
using Lines = std::vector<std::string>;

// A passive neighbour for the recorder: it holds what an Awake hook found and, when given a flag,
// reports in OnDestroy whether the recorder beside it can still be reached.
class Partner : public Component {
 public:
  Recorder* found = nullptr;
  GameObject* foundObject = nullptr;
  bool* sawRecorderInOnDestroy = nullptr;
  void OnDestroy() override {
    if (sawRecorderInOnDestroy) *sawRecorderInOnDestroy = gameObject().GetComponent<Recorder>() != nullptr;
  }
};

struct SceneTest : ::testing::Test {
  Journal journal;  // outlives the engine, which sends OnDestroy on shutdown
  HeadlessApp app;
  Recorder* Add(GameObject* o, const std::string& tag) { return o->AddComponent<Recorder>(&journal, tag); }
};

TEST_F(SceneTest, BuiltObjectsFindEachOtherInAwakeAndStartBeforeTheirFirstUpdate) {
  Partner* seen = nullptr;
  app.engine().RegisterScene(0, "Game", [&](Scene&) {
    GameObject* a = CreateGameObject("A");
    Recorder* ra = Add(a, "a");
    // Setting the hook after the component was added works only because Awake is held back until
    // the scene is built. Outside a build it would already have run.
    ra->onAwake = [&](Recorder& self) {
      // The partner is added after the recorder and B is made later still, yet both are found,
      // since no Awake runs before the last object exists.
      seen = self.gameObject().GetComponent<Partner>();
      seen->foundObject = FindObject("Canvas/B");
      seen->found = seen->foundObject ? seen->foundObject->GetComponent<Recorder>() : nullptr;
    };
    a->AddComponent<Partner>();
    GameObject* canvas = CreateGameObject("Canvas");
    Add(CreateGameObject("B", &canvas->transform()), "b");
    EXPECT_TRUE(journal.empty()) << "no lifecycle during the build";
  });
  app.engine().LoadScene(0);  // outside a frame: at once
  ASSERT_NE(seen, nullptr);
  ASSERT_NE(seen->found, nullptr);
  // Every Awake comes before the first OnEnable, each group in creation order.
  EXPECT_EQ(journal, (Lines{"a:Awake", "b:Awake", "a:OnEnable", "b:OnEnable"}));
  journal.clear();
  app.Step(2);
  // Both Starts precede the first Update of either object, and the second frame holds Updates
  // alone.
  EXPECT_EQ(journal, (Lines{"a:Start", "b:Start", "a:Update", "b:Update", "a:Update", "b:Update"}));
}

TEST_F(SceneTest, ComponentsAddedLaterAwakeAtOnceAndStartInTheNextFrame) {
  GameObject* o = CreateGameObject("O");
  Recorder* first = Add(o, "first");
  EXPECT_EQ(journal, (Lines{"first:Awake", "first:OnEnable"}));
  first->onUpdate = [&](Recorder& self) {
    if (self.updates == 1) Add(CreateGameObject("Late"), "late");
  };
  app.Step(1);
  EXPECT_EQ(Of(journal, "late"), (Lines{"Awake", "OnEnable"})) << "no Start or Update in the frame it was added";
  app.Step(1);
  EXPECT_EQ(Of(journal, "late"), (Lines{"Awake", "OnEnable", "Start", "Update"}));

  // A template's components wait for the whole template, wherever it is instantiated.
  journal.clear();
  // Asking for the parent as an argument lets the same template be placed anywhere. Its components
  // are added to the root and a child to show that neither wakes before the other exists.
  const Template pair = [this](Transform* parent) {
    GameObject* root = CreateGameObject("Pair", parent);
    Add(root, "p1");
    Add(CreateGameObject("Child", &root->transform()), "p2");
    EXPECT_TRUE(journal.empty());
    return root;
  };
  GameObject* made = Instantiate(pair, Vec3{3, 4, 0}, &o->transform());
  EXPECT_EQ(journal, (Lines{"p1:Awake", "p2:Awake", "p1:OnEnable", "p2:OnEnable"}));
  EXPECT_EQ(made->transform().position(), (Vec3{3, 4, 0}));
  EXPECT_EQ(made->Path(), "O/Pair");
}

TEST_F(SceneTest, SetActivePropagatesThroughTheHierarchy) {
  GameObject* root = CreateGameObject("Root");
  GameObject* mid = CreateGameObject("Mid", &root->transform());
  GameObject* leaf = CreateGameObject("Leaf", &mid->transform());
  GameObject* off = CreateGameObject("Off", &mid->transform());
  // Switched off before its recorder is added, so that recorder has never been awake when the
  // checks begin.
  off->SetActive(false);
  Add(mid, "mid");
  Recorder* rleaf = Add(leaf, "leaf");
  Add(off, "off");
  EXPECT_TRUE(Of(journal, "off").empty()) << "an inactive object's components wait for Awake";
  // Uses up the pending Start calls, so that later journals show only the effects of switching.
  app.Step(1);

  journal.clear();
  root->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());
  // Only components that were enabled hear about it, parent before child. Off was never enabled
  // and stays silent.
  EXPECT_EQ(journal, (Lines{"mid:OnDisable", "leaf:OnDisable"}));
  const int updates = rleaf->updates;
  app.Step(3);
  EXPECT_EQ(rleaf->updates, updates) << "no Update while inactive";
  // By default a search skips inactive objects; the second argument includes them.
  EXPECT_EQ(FindObject("Leaf"), nullptr);
  EXPECT_EQ(FindObject("Leaf", true), leaf);

  journal.clear();
  root->SetActive(true);
  EXPECT_EQ(journal, (Lines{"mid:OnEnable", "leaf:OnEnable"})) << "Off stays inactive by its own flag";
  journal.clear();
  off->SetActive(true);
  EXPECT_EQ(journal, (Lines{"off:Awake", "off:OnEnable"}));
  journal.clear();
  app.Step(1);
  EXPECT_EQ(Of(journal, "off"), (Lines{"Start", "Update"}));
  EXPECT_EQ(Of(journal, "mid"), (Lines{"Update"})) << "Start runs once only";

  // Reparenting under an inactive parent disables as well.
  journal.clear();
  leaf->transform().SetParent(&off->transform());
  // Both the old and the new parent are active here, so moving the leaf changes nothing for its
  // component.
  EXPECT_TRUE(journal.empty());
  off->SetActive(false);
  EXPECT_EQ(journal, (Lines{"off:OnDisable", "leaf:OnDisable"}));
}

TEST_F(SceneTest, SetEnabledSwitchesOneComponent) {
  GameObject* o = CreateGameObject("O");
  Recorder* r = Add(o, "r");
  // Disabled before any frame has run, so its Start is still owed and is paid in the first frame
  // after it is enabled again.
  r->SetEnabled(false);
  app.Step(2);
  EXPECT_EQ(journal, (Lines{"r:Awake", "r:OnEnable", "r:OnDisable"})) << "no Start while disabled";
  journal.clear();
  r->SetEnabled(true);
  app.Step(1);
  EXPECT_EQ(journal, (Lines{"r:OnEnable", "r:Start", "r:Update"}));
  EXPECT_TRUE(r->isActiveAndEnabled());

  // Disabled before its object ever became active: Awake without OnEnable.
  journal.clear();
  GameObject* hidden = CreateGameObject("Hidden");
  hidden->SetActive(false);
  Recorder* h = Add(hidden, "h");
  h->SetEnabled(false);
  hidden->SetActive(true);
  // Awake depends on the object becoming active and OnEnable also on the component's own flag, so
  // only the first happens.
  EXPECT_EQ(journal, (Lines{"h:Awake"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* victim = CreateGameObject("Victim");
  GameObject* child = CreateGameObject("Child", &victim->transform());
  GameObject* killer = CreateGameObject("Killer");
  Recorder* rk = Add(killer, "k");
  Add(victim, "v");  // updated after the killer
  Add(child, "c")->logUpdates = false;
  rk->logUpdates = false;  // an Update of the victim would show in the journal
  bool peerFound = false;
  victim->AddComponent<Partner>()->sawRecorderInOnDestroy = &peerFound;
  // Spends the Start and first Update of every recorder, so the next frame shows only what the
  // destroy causes.
  app.Step(1);

  bool reachable = false;
  rk->onUpdate = [&](Recorder& self) {
    // The hook is set after the first frame, so the counter reads 2 on its first call.
    if (self.updates != 2) return;
    Destroy(victim);
    Destroy(victim);  // twice: still one OnDestroy
    // Destruction marks the victim and its child at once, but both can still be found by path
    // until the frame ends.
    reachable = FindObject("Victim/Child") == child && victim->IsDestroyed() && child->IsDestroyed();
  };
  journal.clear();
  app.Step(1);
  EXPECT_TRUE(reachable);
  EXPECT_TRUE(peerFound) << "neighbours are still found during OnDestroy";
  // The whole tree is disabled before any part of it is destroyed, parents first. No "v:Update"
  // shows up, so a marked object is skipped even within the same frame.
  EXPECT_EQ(journal, (Lines{"v:OnDisable", "c:OnDisable", "v:OnDestroy", "c:OnDestroy"}));
  EXPECT_EQ(FindObject("Victim", true), nullptr);
  EXPECT_EQ(FindObject("Child", true), nullptr);
  // Only the killer is left as a root.
  EXPECT_EQ(app.engine().activeScene()->rootObjects().size(), 1u);
}

TEST_F(SceneTest, DestroyingOneselfOrOthersDuringUpdateIsSafe) {
  // Each of O0 and O2 destroys itself and the next one in its Update; O1 and O3 get no Update.
  std::vector<GameObject*> objects;
  std::vector<Recorder*> recs;
  for (int i = 0; i < 4; ++i) {
    objects.push_back(CreateGameObject("O" + std::to_string(i)));
    recs.push_back(Add(objects.back(), "o" + std::to_string(i)));
  }
  for (int i = 0; i < 4; i += 2) {
    // The index is captured by value, because the loop variable is gone by the time the hook runs
    // in the step below.
    recs[static_cast<size_t>(i)]->onUpdate = [&, i](Recorder& self) {
      Destroy(&self.gameObject());
      Destroy(objects[static_cast<size_t>(i + 1)]);
      // Made under a dying parent: goes with it, and never wakes.
      Add(CreateGameObject("Spawn", &self.transform()), "spawn" + std::to_string(i));
    };
  }
  app.Step(1);
  EXPECT_EQ(Of(journal, "o2"), (Lines{"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}));
  // O1 still gets its Start, since all Starts run before the first Update, and loses only the
  // Update that O0 forestalls.
  EXPECT_EQ(Of(journal, "o1"), (Lines{"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"}));
  EXPECT_TRUE(Of(journal, "spawn0").empty());
  EXPECT_TRUE(app.engine().activeScene()->rootObjects().empty());
}

TEST_F(SceneTest, DelayedDestroyAndDuplicatesRemovingThemselvesInAwake) {
  GameObject* o = CreateGameObject("Timed");
  Add(o, "t");
  Destroy(o, 0.5f);
  // At 60 frames per second 0.5 s takes 30 frames; after 29 only about 0.483 s have passed.
  app.Step(29);
  EXPECT_NE(FindObject("Timed"), nullptr);
  app.Step(1);  // 0.5 s reached in frame 30
  EXPECT_EQ(FindObject("Timed"), nullptr);

  // A later duplicate removes its own object in Awake: no OnEnable, Start or Update; OnDestroy yes.
  const Template singleton = [this](Transform*) {
    GameObject* s = CreateGameObject("Single");
    // The hook is in place in time because a template's Awake calls wait until the template
    // function has returned.
    Add(s, "s")->onAwake = [](Recorder& self) { Destroy(&self.gameObject()); };
    return s;
  };
  Instantiate(singleton);
  app.Step(1);
  EXPECT_EQ(Of(journal, "s"), (Lines{"Awake", "OnDestroy"}));
}

// Writes one entry for each frame it runs in and one for each object that is destroyed, so system
// order can be compared with component callbacks in the same journal.
struct RecordingSystem : FrameSystem {
  RecordingSystem(Journal* j, std::string t) : journal(j), tag(std::move(t)) {}
  void OnFrame(const TimeSnapshot&) override { journal->push_back(tag); }
  void OnObjectDestroyed(GameObject& o) override { journal->push_back(tag + " drops " + o.name); }
  Journal* journal;
  std::string tag;
};

TEST_F(SceneTest, FrameRunsItsSlotsInTheFixedOrder) {
  Engine& e = app.engine();
  e.AddSystem(FramePhase::Tweens, std::make_unique<RecordingSystem>(&journal, "tweens"));
  e.AddSystem(FramePhase::Triggers, std::make_unique<RecordingSystem>(&journal, "triggers"));
  e.AddSystem(FramePhase::Input, std::make_unique<RecordingSystem>(&journal, "input"));
  EXPECT_NE(e.GetSystem<RecordingSystem>(), nullptr);
  CreateGameObject("Timer")->AddComponent<Partner>()->Invoke([&] { journal.push_back("delayed"); }, 0);
  GameObject* o = CreateGameObject("O");
  Recorder* r = Add(o, "r");
  r->onUpdate = [&](Recorder& self) { Destroy(&self.gameObject()); };
  journal.clear();
  app.Step(1);
  EXPECT_EQ(journal, (Lines{"input", "triggers", "r:Start", "r:Update", "delayed", "tweens", "r:OnDisable", "r:OnDestroy",
                            "tweens drops O", "triggers drops O", "input drops O"}));
}

TEST_F(SceneTest, TimeSnapshotScalesGameTimeOnly) {
  Engine& e = app.engine();
  app.Step(6);
  EXPECT_EQ(e.time().frameCount, 6);
  EXPECT_NEAR(e.time().time, 0.1, 1e-6);
  e.SetTimeScale(0.5f);
  EXPECT_FLOAT_EQ(e.time().timeScale, 0.5f);
  app.Step(6);
  // Six frames at full speed give 0.1 s and six at half speed add 0.05 s, while real time counts
  // all twelve as 0.2 s.
  EXPECT_NEAR(e.time().time, 0.15, 1e-6);
  EXPECT_NEAR(e.time().realtimeSinceStartup, 0.2, 1e-6);
  EXPECT_FLOAT_EQ(e.time().deltaTime, 0.5f / 60.0f);
  EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime, 1.0f / 60.0f);
  e.SetTimeScale(0);
  app.Step(1);
  EXPECT_EQ(e.time().deltaTime, 0.0f);
  // The free function returns the engine's own snapshot by reference, so it shows later changes
  // too.
  EXPECT_EQ(&Time(), &e.time());
}

TEST_F(SceneTest, PauseAndQuitReachEnabledComponentsOnly) {
  Add(CreateGameObject("On"), "on");
  GameObject* off = CreateGameObject("Off");
  Add(off, "off");
  // The component's own flag stays on; the inactive object alone is enough to keep messages away.
  off->SetActive(false);
  journal.clear();
  app.engine().SendApplicationPause(true);
  app.engine().SendApplicationPause(false);
  EXPECT_EQ(journal, (Lines{"on:Pause", "on:Resume"}));
}

TEST_F(SceneTest, LookupsOfComponentsAndObjects) {
  GameObject* root = CreateGameObject("Canvas");
  GameObject* menu = CreateGameObject("MainMenu", &root->transform());
  GameObject* btn = CreateGameObject("PlayBtn", &menu->transform());
  GameObject* other = CreateGameObject("PlayBtn");  // same name elsewhere
  Recorder* rb = Add(btn, "b");
  Partner* pm = menu->AddComponent<Partner>();
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
  EXPECT_EQ(btn->GetComponentInParent<Partner>(), pm);
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(FindObject("Canvas/MainMenu/PlayBtn"), btn);
  // Without a leading slash a path may begin at any depth, so Canvas can be left out.
  EXPECT_EQ(FindObject("MainMenu/PlayBtn"), btn);
  EXPECT_EQ(FindObject("/MainMenu/PlayBtn"), nullptr) << "anchored at a root";
  EXPECT_EQ(FindObject("PlayBtn"), btn) << "depth-first from the first root";
  EXPECT_EQ(root->transform().Find("MainMenu/PlayBtn"), &btn->transform());
  EXPECT_EQ(root->transform().Find("PlayBtn"), nullptr) << "names are direct children";
  EXPECT_EQ(root->transform().Find("MainMenu/Nope"), nullptr);
  menu->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rb);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
  // With the menu hidden, the search passes over the first PlayBtn and reaches the one at the
  // root.
  EXPECT_EQ(FindObject("PlayBtn"), other);

  int seen = 0;
  app.engine().ForEachObject([&](GameObject&) { ++seen; }, false);
  EXPECT_EQ(seen, 2);  // Canvas, the other PlayBtn
  app.engine().ForEachObject([&](GameObject&) { ++seen; });
  // The count runs on from 2. Inactive objects are included by default, so the second pass adds
  // all four.
  EXPECT_EQ(seen, 6);
}

}  // namespace
