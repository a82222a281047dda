// Loading scenes, templates and assets from content, copying templates, and load errors.
#include <gtest/gtest.h>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"

namespace {

using Platform::Engine;
using Platform::GameObject;
using Platform::Ref;

// Content files give these values by name, through the table registered below, and not by number.
enum class Kind { Straight = 0, Lobbed = 1 };

}  // namespace

// Used at global scope, which is why the unnamed namespace is closed before it and opened again
// after it.
GA_ENUM_NAMES(Kind, {"Straight", Kind::Straight}, {"Lobbed", Kind::Lobbed})

namespace {

// An asset with one field of each sort the tests need: a number, a named enum value and a
// reference to a template. The "type" entry of an asset file selects it by its registered name.
class WeaponStats : public Platform::DataAsset {
    GA_ASSET(WeaponStats, Platform::DataAsset)
public:
    // Binds the names used in JSON to members. A member not listed here cannot be set from a
    // content file.
    static void Describe(Platform::TypeBuilder<WeaponStats>& t) {
        t.Field("damage", &WeaponStats::damage);
        t.Field("kind", &WeaponStats::kind);
        t.Field("shot", &WeaponStats::shot);
    }
    float damage = 0;
    Kind kind = Kind::Straight;
    Ref<GameObject> shot;
};
GA_REGISTER_ASSET(WeaponStats)

struct Drop {
    // Drop has no registration macro: it is a plain value inside Gun's list, and its description
    // is enough to read each element.
    static void Describe(Platform::TypeBuilder<Drop>& t) {
        t.Field("coins", &Drop::coins);
        t.Field("chance", &Drop::chance);
    }
    int coins = 0;
    float chance = 0;
};

// Covers the field shapes content can hold: a shared asset, an object in the same template, a
// vector, a list of structs and a plain number.
class Gun : public Platform::Component {
    GA_COMPONENT(Gun, Platform::Component)
public:
    // This list also decides what a copy carries over: ammo is described and copied,
    // firedAtRunTime is not and starts at 0 in the copy.
    static void Describe(Platform::TypeBuilder<Gun>& t) {
        t.Field("stats", &Gun::stats);
        t.Field("muzzle", &Gun::muzzle);
        t.Field("offset", &Gun::offset);
        t.Field("drops", &Gun::drops);
        t.Field("ammo", &Gun::ammo);
    }
    Ref<WeaponStats> stats;
    Ref<GameObject> muzzle;
    glm::vec3 offset{0};
    std::vector<Drop> drops;
    int ammo = 0;
    int firedAtRunTime = 0;  // not a designer field: never copied
};
GA_REGISTER_COMPONENT(Gun)

class ContentLibraryTest : public ::testing::Test {
protected:
    // Content is supplied from memory under the paths the library would look up, so the tests do
    // not depend on files on disk. ReloadProject comes last because the scene list and layers must
    // be taken from the project.json added here.
    void SetUp() override {
        engine.NewScene("test");
        auto& c = engine.Content();
        // Position in the list is the scene's index: Arena is 0 and Broken is 1. The layer number
        // 9 is checked later through the Shot template.
        c.AddFile("project.json", R"({"scenes": ["Arena", "Broken"], "layers": {"Enemy": 9}})");
        c.AddFile("templates/Shot.json", R"({"name": "Shot", "layer": "Enemy"})");
        // "DAMAGE" is in capitals on purpose, to show that it still reaches the field described as
        // "damage".
        c.AddFile(
            "assets/Pistol.json",
            R"({"type": "WeaponStats", "fields": {"DAMAGE": 2.5, "kind": "Lobbed", "shot": {"template": "Shot"}}})");
        // The muzzle field names the id "m" of a child declared further down in the same file, so
        // the reference can only be resolved once the children are known.
        c.AddFile("templates/Hero.json", R"({
            "name": "Hero", "tag": "Player",
            "components": [{"type": "Gun", "fields": {"stats": {"asset": "Pistol"}, "muzzle": {"object": "m"},
                            "offset": [0, 1, 2], "drops": [{"coins": 3, "chance": 0.5}], "ammo": 12}}],
            "children": [{"name": "Muzzle", "id": "m", "position": [0, 1.5, 0.5]}]
        })");
        // The override replaces ammo alone: the template's 12 becomes 30, while stats, muzzle and
        // drops still come from Hero.
        c.AddFile("scenes/Arena.json", R"({"objects": [
            {"name": "Player", "template": "Hero", "position": [4, 0, 0], "overrides": {"Gun": {"ammo": 30}}},
            {"name": "Light", "rotation": [50, -30, 0]}
        ]})");
        // The first object is valid and the second is not, so a loader that kept what it had
        // already built would leave "Ok" behind.
        c.AddFile("scenes/Broken.json", R"({"objects": [
            {"name": "Ok"},
            {"name": "Bad", "components": [{"type": "Gun", "fields": {"ammo": "twelve"}}]}
        ]})");
        c.ReloadProject();
    }
    Engine engine;
};

// Follows one object through the whole chain: scene entry, template, component fields, asset, and
// the template that the asset refers to.
TEST_F(ContentLibraryTest, SceneObjectsComeFromTemplatesWithOverridesAndResolvedReferences) {
    ASSERT_TRUE(engine.LoadScene(0));
    GameObject* player = engine.Find("Player");
    ASSERT_NE(player, nullptr);
    // The scene entry gives a name but no tag, so the name replaces "Hero" while the tag is still
    // the template's.
    EXPECT_EQ(player->Tag(), "Player");
    EXPECT_EQ(player->transform().Position(), glm::vec3(4, 0, 0));
    auto* gun = player->GetComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->ammo, 30) << "scene override";
    ASSERT_TRUE(gun->stats);
    EXPECT_FLOAT_EQ(gun->stats->damage, 2.5f) << "field names are matched without regard to case";
    EXPECT_EQ(gun->stats->kind, Kind::Lobbed);
    ASSERT_TRUE(gun->stats->shot);
    // "Enemy" in Shot.json is turned into 9 through the layers of project.json.
    EXPECT_EQ(gun->stats->shot->Layer(), 9);
    ASSERT_TRUE(gun->muzzle);
    EXPECT_EQ(gun->muzzle->Parent(), player) << "a reference inside a template points into the copy";
    ASSERT_EQ(gun->drops.size(), 1u);
    EXPECT_EQ(gun->drops[0].coins, 3);
    EXPECT_EQ(engine.Content().Asset("Pistol"), gun->stats.Get()) << "assets are shared";
}

// Changes one copy, copies that copy, then destroys it, checking after this that the template
// still holds its own values.
TEST_F(ContentLibraryTest, CopiesOfATemplateAreIndependentOfItAndOfEachOther) {
    GameObject* proto = engine.Content().Template("Hero");
    ASSERT_NE(proto, nullptr);
    GameObject& a = engine.Instantiate(*proto);
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    GameObject& b = engine.Instantiate(*proto, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    a.GetComponent<Gun>()->ammo = 1;
    a.GetComponent<Gun>()->firedAtRunTime = 7;
    // Taken after a was changed, so c gets a's ammo of 1 and not the template's 12.
    GameObject& c = engine.Instantiate(a);
    EXPECT_EQ(proto->GetComponent<Gun>()->ammo, 12);
    EXPECT_EQ(b.GetComponent<Gun>()->ammo, 12);
    EXPECT_EQ(b.transform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(c.GetComponent<Gun>()->ammo, 1) << "copying a live object copies its designer fields";
    EXPECT_EQ(c.GetComponent<Gun>()->firedAtRunTime, 0);
    // The reference must lead to c's own muzzle. A plain copy of the pointer would still lead to
    // a's child.
    EXPECT_EQ(c.GetComponent<Gun>()->muzzle->Parent(), &c);
    EXPECT_FALSE(proto->IsLive());
    // a, b and c are all live and named "Hero"; the search is expected to give the first one
    // created.
    EXPECT_EQ(engine.Find("Hero"), &a) << "copies are live; the template is not findable";
    engine.Destroy(a);
    // Destruction is carried out at the end of a frame, so the template is checked after a step.
    engine.Step();
    EXPECT_EQ(proto->GetComponent<Gun>()->ammo, 12);
}

// Building and attaching are separate steps: BuildScene returns roots that belong to the caller,
// and only LoadScene makes objects findable.
TEST_F(ContentLibraryTest, ABuiltSceneIsHandedOverUnattachedAndTemplatesStayOutOfEveryScene) {
    std::string error;
    auto roots = engine.Content().BuildScene(0, error);
    ASSERT_TRUE(roots.has_value()) << error;
    // Only top-level objects are counted. Hero's Muzzle child is owned by its parent and is not a
    // third root.
    ASSERT_EQ(roots->size(), 2u);
    for (const auto& root : *roots) {
        EXPECT_FALSE(root->IsLive());
        EXPECT_EQ(root->GetScene(), nullptr) << "attaching is the engine's part";
    }
    EXPECT_EQ(engine.Find("Player"), nullptr);
    // Drops the unattached objects before the same scene is loaded through the engine.
    roots.reset();

    ASSERT_TRUE(engine.LoadScene(0));
    GameObject* player = engine.Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetScene(), &engine.ActiveScene());
    GameObject* hero = engine.Content().Template("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_FALSE(hero->IsLive());
    EXPECT_EQ(hero->GetScene(), nullptr);
    ASSERT_TRUE(engine.LoadScene(0));
    EXPECT_EQ(engine.Content().Template("Hero"), hero) << "scene loads leave templates alone";
}

// The name "Hero" clashes with a file on purpose. The ammo values tell the two apart: 5 for the
// one built in code, 12 for the one from the file.
TEST_F(ContentLibraryTest, ATemplateBuiltInCodeIsKeptButNotFoundByName) {
    // Constructed directly and not through CreateObject, so the test holds ownership until
    // AddTemplate takes it over.
    auto made = std::make_unique<GameObject>(engine, "Hero");
    made->AddComponent<Gun>().ammo = 5;
    GameObject& kept = engine.Content().AddTemplate(std::move(made));
    EXPECT_FALSE(kept.IsLive());
    GameObject& copy = engine.Instantiate(kept);
    EXPECT_TRUE(copy.IsLive());
    EXPECT_EQ(copy.GetComponent<Gun>()->ammo, 5);
    GameObject* fromFile = engine.Content().Template("Hero");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_NE(fromFile, &kept) << "the name finds the template of content/templates/Hero.json";
    EXPECT_EQ(fromFile->GetComponent<Gun>()->ammo, 12);
}

// Each part loads first, so that there is something cached, and then removes the file. Without
// that first load the test would say nothing about forgetting.
TEST_F(ContentLibraryTest, ARemovedFileIsReadAfreshAndWhatWasLoadedFromItIsForgotten) {
    auto& c = engine.Content();
    ASSERT_NE(c.Template("Shot"), nullptr);
    c.RemoveFile("templates/Shot.json");
    std::string error;
    EXPECT_EQ(c.Template("Shot", error), nullptr) << "neither the cached template nor the file stays";
    EXPECT_NE(error.find("templates/Shot.json"), std::string::npos) << error;
    c.AddFile("templates/Shot.json", R"({"name": "Bolt"})");
    GameObject* shot = c.Template("Shot");
    ASSERT_NE(shot, nullptr);
    // "Shot" is the file's name and "Bolt" the object's, so a lookup goes by file while the object
    // keeps the name written inside.
    EXPECT_EQ(shot->Name(), "Bolt");

    c.AddFile("assets/Plain.json", R"({"type": "WeaponStats", "fields": {"damage": 1}})");
    ASSERT_NE(c.GetAsset<WeaponStats>("Plain"), nullptr);
    c.RemoveFile("assets/Plain.json");
    c.AddFile("assets/Plain.json", R"({"type": "WeaponStats", "fields": {"damage": 4}})");
    auto* plain = c.GetAsset<WeaponStats>("Plain");
    ASSERT_NE(plain, nullptr);
    // A value of 1 here would mean the asset loaded from the removed file was still in use.
    EXPECT_FLOAT_EQ(plain->damage, 4.0f);
}

TEST_F(ContentLibraryTest, AMalformedSceneLoadsNothingAndNamesFileAndPath) {
    std::string error;
    auto roots = engine.Content().BuildScene(1, error);
    EXPECT_FALSE(roots.has_value());
    EXPECT_NE(error.find("content/scenes/Broken.json"), std::string::npos) << error;
    // Indexes in the path count from zero: objects[1] is "Bad", the second object, and
    // components[0] its only Gun.
    EXPECT_NE(error.find("$.objects[1].components[0].fields.ammo"), std::string::npos) << error;
    engine.CreateObject("survivor");
    EXPECT_FALSE(engine.LoadScene(1));
    EXPECT_NE(engine.Find("survivor"), nullptr) << "the current scene stays";
    EXPECT_EQ(engine.Find("Ok"), nullptr);
}

// Each row holds a single mistake in JSON that parses, so the failure comes from building and not
// from the parser. The expected text is a fragment of the message.
TEST_F(ContentLibraryTest, ContentErrorsAreReported) {
    struct Case {
        const char* json;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "NoSuchKind"}]})", "unknown component kind 'NoSuchKind'"},
        {R"({"components": [{"type": "Gun", "fields": {"amo": 1}}]})", "no field 'amo' in Gun"},
        {R"({"components": [{"type": "Gun", "fields": {"muzzle": {"object": "nobody"}}}]})",
         "no object with id"},
        {R"({"components": [{"type": "Gun", "fields": {"offset": [1, 2]}}]})", "array of 3 numbers"},
        {R"({"components": [{"type": "Gun", "fields": {"ammo": 1.5}}]})", "whole number"},
        {R"({"template": "Missing"})", "templates/Missing.json"},
        {R"({"layer": "NoSuchLayer"})", "unknown layer"},
        {R"({"nmae": "typo"})", "unknown object property"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that one row's message cannot satisfy the next row's check.
        std::string error;
        auto go = engine.Content().BuildObject(nlohmann::json::parse(c.json), "test.json", error);
        EXPECT_EQ(go, nullptr) << c.json;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.json << " -> " << error;
    }
}

// Covers a template that names itself directly and a pair that contain each other through their
// children. The message has to spell out the path, beginning with the template asked for.
TEST_F(ContentLibraryTest, ATemplateThatContainsItselfIsRefusedNotBuiltForever) {
    auto& c = engine.Content();
    c.AddFile("templates/Loop.json", R"({"template": "Loop"})");
    c.AddFile("templates/Outer.json", R"({"name": "Outer", "children": [{"template": "Inner"}]})");
    c.AddFile("templates/Inner.json", R"({"name": "Inner", "children": [{"template": "Outer"}]})");
    struct Case {
        const char* name;
        const char* chain;
    };
    for (const Case& k : {Case{"Loop", "Loop -> Loop"}, Case{"Outer", "Outer -> Inner -> Outer"}}) {
        std::string error;
        EXPECT_EQ(c.Template(k.name, error), nullptr) << k.name;
        EXPECT_NE(error.find("contains itself"), std::string::npos) << error;
        EXPECT_NE(error.find(k.chain), std::string::npos) << error;
    }
    std::string error;
    // A refused load must not leave any state that blocks later ones.
    EXPECT_NE(c.Template("Hero", error), nullptr) << "other templates still load: " << error;
}

TEST_F(ContentLibraryTest, AsyncLoadReportsProgressOverFramesThenSwapsScenes) {
    engine.CreateObject("old");
    GameObject& pinned = engine.CreateObject("pinned");
    engine.DontDestroyOnLoad(pinned);
    auto op = engine.LoadSceneAsync(0);
    std::vector<float> progress;
    int frames = 0;
    // The limit of 10 frames makes a load that does not finish fail the test and not hang it.
    while (!op->isDone && frames < 10) {
        progress.push_back(op->progress);
        EXPECT_NE(engine.Find("old"), nullptr) << "the old scene stays until the new one is ready";
        engine.Step();
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_GE(frames, 2) << "the load is spread over frames";
    // Equal neighbours pass, so progress may pause between frames but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(engine.Find("old"), nullptr);
    EXPECT_NE(engine.Find("Player"), nullptr);
    EXPECT_EQ(engine.Find("pinned"), &pinned);
    EXPECT_EQ(engine.ActiveScene().BuildIndex(), 0);

    // Only indexes 0 and 1 exist. The operation is expected to be done and failed on return, with
    // no step in between.
    auto bad = engine.LoadSceneAsync(7);
    EXPECT_TRUE(bad->isDone);
    EXPECT_TRUE(bad->failed);
}

}  // namespace
