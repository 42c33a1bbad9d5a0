/*
 * Checks the JSON picture of a running engine against one small hand-built scene. The fixture
 * loads that scene, runs three frames, then adds a persistent object and some prefs, so the tests
 * start from the same state. Each test turns the engine into JSON with DumpEngine, or into a file
 * with WriteDump, and picks objects out of the tree with FindNode. The expected values follow from
 * the numbers in SetUp, so a change there has to be matched in the tests.
 */
#include "platform/dump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/widgets.h"

using namespace glimra;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A component that adds fields of its own, the way a tile adds its letter and state.
class FakeTile : public Behaviour {
public:
    char letter = 'Q';
    const char* TypeName() const override { return "FakeTile"; }
    // Only the component's own fields go in here; the dump adds "enabled" itself, as the FakeTile
    // check in ShowsEachObjectsRectAndState expects.
    void DumpFields(json& out) const override {
        out["letter"] = std::string(1, letter);
        out["state"] = "Correct";
    }
};

// The first object of that name in a dumped tree.
const json* FindNode(const json& node, const std::string& name) {
    // Depth first, with a parent before its children. The result points into the tree passed in,
    // so that tree must outlive it, and the const lookup of "children" needs the key to be present
    // on each node it goes past.
    if (node.value("name", "") == name) return &node;
    for (const auto& ch : node["children"])
        if (const json* f = FindNode(ch, name)) return f;
    return nullptr;
}

class DumpTest : public testing::Test {
protected:
    void SetUp() override {
        engine_.RegisterScene("Board", [](GameObject* root) {
            GameObject* panel = root->CreateChild("Panel");
            // An offset of (10, 20) from the middle of the parent; the expected world centre of
            // (550, 980) puts that middle at (540, 960).
            panel->transform()->Place({0.5f, 0.5f}, {800, 600}, {10, 20});
            panel->transform()->localScale = {0.5f, 0.5f, 1};
            panel->transform()->localEulerAngles = {0, 0, 15};
            auto* group = panel->AddComponent<CanvasGroup>();
            group->alpha = 0.25f;
            group->interactable = false;
            panel->AddComponent<Image>()->color = Color(1, 0, 0, 0.5f);

            GameObject* title = panel->CreateChild("Title");
            auto* text = title->AddComponent<Text>();
            text->text = "Hello";
            text->color = Color::Hex(0x336699);

            GameObject* go = panel->CreateChild("Go");
            go->AddComponent<Image>();
            go->AddComponent<Button>();

            GameObject* hidden = root->CreateChild("Hidden");
            hidden->SetActive(false);
            auto* img = hidden->AddComponent<Image>();
            img->SetEnabled(false);
            img->sprite = MakeRoundedRect("Tile", 12);
            img->material = FindShaderMaterial("UI/Default");
            img->material->SetColor("_GradientTop", Color::White());
            hidden->AddComponent<Image>();
            hidden->CreateChild("Tile")->AddComponent<FakeTile>();
            hidden->AddComponent<RichText>()->text = "rich";
        });
        engine_.LoadScene("Board");
        engine_.RunFrames(3);
        engine_.persistentRoot()->CreateChild("Toast")->AddComponent<Text>()->text = "Saved";
        engine_.prefs().SetInt("TotalCoins", 250);
        engine_.prefs().SetFloat("Volume", 0.5f);
        engine_.prefs().SetString("LastWord", "crane");
    }
    Engine engine_;
};

TEST_F(DumpTest, ShowsSceneClocksAndPrefs) {
    engine_.time().timeScale = 0.5f;
    const json d = DumpEngine(engine_);
    EXPECT_EQ(d["scene"], "Board");
    EXPECT_EQ(d["time"]["frameCount"], 3);
    // Three frames of 1/60 s make 0.05 s. The scale was halved only after they ran, so both clocks
    // still agree.
    EXPECT_DOUBLE_EQ(d["time"]["time"].get<double>(), 0.05);
    EXPECT_DOUBLE_EQ(d["time"]["unscaledTime"].get<double>(), 0.05);
    EXPECT_DOUBLE_EQ(d["time"]["timeScale"].get<double>(), 0.5);
    // The whole object is compared, so an extra pref would fail too. 0.5 is exact in binary, so
    // the float pref equals the double literal. The outer parentheses keep the macro from
    // splitting at the commas.
    EXPECT_EQ(d["prefs"], (json{{"LastWord", "crane"}, {"TotalCoins", 250}, {"Volume", 0.5}}));
    ASSERT_EQ(d["objects"].size(), 2u);
    EXPECT_EQ(d["objects"][0]["name"], "Scene");
    EXPECT_EQ(d["objects"][1]["name"], "DontDestroyOnLoad");
    EXPECT_EQ(d["objects"][1]["children"][0]["components"]["Text"]["text"], "Saved");
}

TEST_F(DumpTest, ShowsEachObjectsRectAndState) {
    const json d = DumpEngine(engine_);
    const json* panel = FindNode(d["objects"][0], "Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ((*panel)["path"], "Panel");
    EXPECT_EQ((*panel)["active"], true);
    EXPECT_EQ((*panel)["activeInHierarchy"], true);
    EXPECT_EQ((*panel)["anchoredPosition"], json::array({10, 20}));
    EXPECT_EQ((*panel)["size"], json::array({800, 600}));
    EXPECT_EQ((*panel)["scale"], json::array({0.5, 0.5, 1}));
    EXPECT_EQ((*panel)["rotation"], 15);
    EXPECT_EQ((*panel)["worldCenter"], json::array({550, 980}));
    EXPECT_EQ((*panel)["components"]["CanvasGroup"],
              (json{{"alpha", 0.25}, {"interactable", false}, {"blocksRaycasts", true}}));
    // Channels are written as RRGGBBAA: alpha 0.5 is 127.5 of 255 and comes out rounded up to 128,
    // which is 80 in hex.
    EXPECT_EQ((*panel)["components"]["Image"]["color"], "#FF000080");
    EXPECT_EQ((*panel)["components"]["Image"]["enabled"], true);
    // The rect is shown as fields of the object itself, so it must not appear again as a
    // component.
    EXPECT_FALSE((*panel)["components"].contains("RectTransform"));

    const json* title = FindNode(*panel, "Title");
    ASSERT_TRUE(title);
    EXPECT_EQ((*title)["path"], "Panel/Title");
    EXPECT_EQ((*title)["components"]["Text"]["text"], "Hello");
    EXPECT_EQ((*title)["components"]["Text"]["color"], "#336699FF");

    // The button's own flag is set, but the group above keeps clicks from reaching it.
    const json* go = FindNode(*panel, "Go");
    ASSERT_TRUE(go);
    EXPECT_EQ((*go)["components"]["Button"]["interactable"], true);
    EXPECT_EQ((*go)["components"]["Button"]["isInteractable"], false);

    const json* hidden = FindNode(d["objects"][0], "Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_EQ((*hidden)["active"], false);
    EXPECT_EQ((*hidden)["activeInHierarchy"], false);
    const json& comps = (*hidden)["components"];
    EXPECT_EQ(comps["Image"]["enabled"], false);
    EXPECT_EQ(comps["Image"]["sprite"], "Tile");
    EXPECT_EQ(comps["Image"]["material"], (json{{"shader", "UI/Default"}, {"_GradientTop", "#FFFFFFFF"}}));
    // A second component of the same type gets a numbered key, so it cannot overwrite the first;
    // here it is the one left enabled.
    EXPECT_EQ(comps["Image#2"]["enabled"], true);
    EXPECT_EQ(comps["RichText"]["text"], "rich");
    EXPECT_FALSE(comps.contains("Text"));

    const json* tile = FindNode(*hidden, "Tile");
    ASSERT_TRUE(tile);
    EXPECT_EQ((*tile)["active"], true);
    EXPECT_EQ((*tile)["activeInHierarchy"], false);
    EXPECT_EQ((*tile)["components"]["FakeTile"], (json{{"enabled", true}, {"letter", "Q"}, {"state", "Correct"}}));
}

TEST_F(DumpTest, EqualStatesDumpEqualTextAndChangesShow) {
    const std::string first = DumpEngine(engine_).dump(2);
    // No frame runs between the two dumps, so any difference would come from the dump itself, such
    // as an unstable order.
    EXPECT_EQ(DumpEngine(engine_).dump(2), first);
    engine_.sceneRoot()->Find("Title")->GetComponent<Text>()->text = "Bye";
    const json after = DumpEngine(engine_);
    EXPECT_NE(after.dump(2), first);
    EXPECT_EQ((*FindNode(after["objects"][0], "Title"))["components"]["Text"]["text"], "Bye");
}

TEST_F(DumpTest, WriteDumpWritesTheSameJsonToAFile) {
    const fs::path dir = fs::path(testing::TempDir()) / ("dump_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "state.json").string();
    std::string error;
    ASSERT_TRUE(WriteDump(engine_, path, &error)) << error;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken JSON parses to a discarded value, which does not equal the dump,
    // so bad output fails the check rather than throwing.
    EXPECT_EQ(json::parse(text.str(), nullptr, false), DumpEngine(engine_));

    // The folders in this path were not made, and the write must report that instead of creating
    // them.
    EXPECT_FALSE(WriteDump(engine_, (dir / "no" / "such" / "dir.json").string(), &error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(dir);
}

}  // namespace
