/*
 * Checks how a tree of objects is turned into the flat list of items to draw. Each test fills a
 * fresh Engine with boxes, images and labels, calls BuildDrawList and compares the items with
 * numbers worked out by hand: where corners land, which colour results, what is left out, in which
 * order items come and how masks cut them. The last two tests look at the list's hash, which must
 * change when the picture does and stay the same when it does not.
 */
#include "platform/draw_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace glimra {
namespace {

// An object at the canvas centre (540, 960) of the given size, pivot and anchors in the middle.
GameObject* AddBox(GameObject* parent, const std::string& name, Vec2 size = {200, 100}, Vec2 offset = {0, 0}) {
    GameObject* o = parent->CreateChild(name);
    o->transform()->Place({0.5f, 0.5f}, size, offset);
    return o;
}

Image* AddImage(GameObject* parent, const std::string& name, Color color = Color::White()) {
    Image* img = AddBox(parent, name)->AddComponent<Image>();
    img->color = color;
    return img;
}

// Allows a thousandth of a canvas unit for the rounding that a quarter turn leaves in floats.
// `what` names the failing case, since many cases share these two lines.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(DrawList, CornersFollowScaleRotationAndPivot) {
    struct Case {
        const char* name;
        Vec2 pivot;
        Vec3 scale;
        float degrees;
        float parentScale;
        std::array<Vec2, 4> corners;  // lower-left, lower-right, upper-right, upper-left
    };
    // In the first case the pivot is at (540, 960) and the scaled box is 400 by 100, so its
    // lower-left corner lies at (-200, -50) from there. A quarter turn anticlockwise takes (x, y)
    // to (-y, x), here (50, -200), giving (590, 760). In the third the parent's half scale shrinks
    // the offset of 100 to 50 and the box to 100 by 50, so it spans 540 to 640 across.
    const Case cases[] = {
        {"scaled twice across and turned a quarter about its centre",
         {0.5f, 0.5f},
         {2, 1, 1},
         90,
         1,
         {{{590, 760}, {590, 1160}, {490, 1160}, {490, 760}}}},
        {"turned a quarter about its lower-left corner",
         {0, 0},
         {1, 1, 1},
         90,
         1,
         {{{540, 960}, {540, 1160}, {440, 1160}, {440, 960}}}},
        {"inside a parent at half scale, offset to the right",
         {0.5f, 0.5f},
         {1, 1, 1},
         0,
         0.5f,
         {{{540, 935}, {640, 935}, {640, 985}, {540, 985}}}},
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject* parent = AddBox(e.sceneRoot(), "Parent", {400, 400});
        parent->transform()->localScale = {c.parentScale, c.parentScale, 1};
        GameObject* box = AddBox(parent, "Box", {200, 100}, c.parentScale == 1 ? Vec2{0, 0} : Vec2{100, 0});
        // Changed after Place, with the offset left alone. The pivot is the point that the offset
        // positions, so pivot (0, 0) puts the box's lower-left corner on (540, 960) instead of its
        // middle.
        box->transform()->pivot = c.pivot;
        box->transform()->localScale = c.scale;
        box->transform()->localEulerAngles = {0, 0, c.degrees};
        box->AddComponent<Image>();

        DrawList list = BuildDrawList(e);
        ASSERT_EQ(list.items.size(), 1u) << c.name;
        const DrawItem& it = list.items[0];
        for (int i = 0; i < 4; ++i)
            ExpectNear(it.corners[i], c.corners[i], std::string(c.name) + " corner " + std::to_string(i));
        // The world map carries the same placement, so shapes drawn in the rect's own space land on the corners.
        ExpectNear(it.world.Apply({it.size.x, it.size.y}), c.corners[2], std::string(c.name) + " world map");
        // Scale and rotation are in `corners` and `world`, while `size` stays the rect's own 200
        // by 100. If it were scaled too, shapes drawn through the map would be scaled twice.
        ExpectNear(it.size, {200, 100}, c.name);
    }
}

// The two nested groups multiply: 0.5 * 0.4 = 0.2, and with the image's 0.8 and the tint's 0.5 the
// alpha ends at 0.08. Groups touch alpha alone, so red, green and blue are just colour times tint.
TEST(DrawList, ColourIsGraphicColourTimesTintTimesGroupAlphas) {
    Engine e;
    GameObject* outer = AddBox(e.sceneRoot(), "Outer", {600, 600});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = AddBox(outer, "Inner", {400, 400});
    inner->AddComponent<CanvasGroup>()->alpha = 0.4f;
    Image* img = AddImage(inner, "Image", Color(1, 0.5f, 0.25f, 0.8f));
    img->tint = Color(0.5f, 1, 1, 0.5f);

    DrawList list = BuildDrawList(e);
    ASSERT_EQ(list.items.size(), 1u);
    const Color c = list.items[0].color;
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.8f * 0.5f * EffectiveGroupAlpha(img->gameObject()));
    EXPECT_FLOAT_EQ(c.a, 0.8f * 0.5f * 0.5f * 0.4f);

    // A sprite brings its own colour, which the image colour tints.
    img->sprite = MakeRoundedRect("Green", 8, 0, Color(0, 0.5f, 1));
    list = BuildDrawList(e);
    // Red is 0 in the sprite and wipes out the rest of the product. Green is 0.5 from the sprite
    // times 0.5 from the image, and blue is 1 * 0.25.
    EXPECT_FLOAT_EQ(list.items[0].color.r, 0);
    EXPECT_FLOAT_EQ(list.items[0].color.g, 0.25f);
    EXPECT_FLOAT_EQ(list.items[0].color.b, 0.25f);
}

TEST(DrawList, CapitalLabelsShowCapitalsAndKeepTheirText) {
    Engine e;
    Text* t = AddBox(e.sceneRoot(), "Letter")->AddComponent<Text>();
    t->text = "crane";
    t->allCaps = true;
    DrawList list = BuildDrawList(e);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].text, "CRANE");
    // Capitals are made for the draw item alone, so code that reads the component's text still
    // finds the letters as they were set.
    EXPECT_EQ(t->text, "crane");
}

TEST(DrawList, HiddenThingsAreNotDrawn) {
    struct Case {
        const char* name;
        std::function<void(GameObject* parent, Image* img, Text* label)> change;
        size_t drawn;  // of the image and the label beside it
    };
    // A change to the parent takes away both graphics, while a change to one of them must leave
    // its neighbour. Destroyed objects and components have to be gone at once, because the list is
    // built right after the change with no frame run in between.
    const Case cases[] = {
        {"everything shown", [](GameObject*, Image*, Text*) {}, 2},
        {"image's object inactive", [](GameObject*, Image* i, Text*) { i->gameObject()->SetActive(false); }, 1},
        {"parent inactive", [](GameObject* p, Image*, Text*) { p->SetActive(false); }, 0},
        {"image disabled", [](GameObject*, Image* i, Text*) { i->SetEnabled(false); }, 1},
        {"label disabled", [](GameObject*, Image*, Text* t) { t->SetEnabled(false); }, 1},
        {"image's object destroyed", [](GameObject*, Image* i, Text*) { Destroy(i->gameObject()); }, 1},
        {"image component destroyed", [](GameObject*, Image* i, Text*) { Destroy(i); }, 1},
        {"label without text", [](GameObject*, Image*, Text* t) { t->text.clear(); }, 1},
        {"image fully transparent", [](GameObject*, Image* i, Text*) { i->color.a = 0; }, 1},
        {"label tinted transparent", [](GameObject*, Image*, Text* t) { t->tint = Color::Clear(); }, 1},
        {"parent group at alpha 0", [](GameObject* p, Image*, Text*) { p->AddComponent<CanvasGroup>()->alpha = 0; }, 0},
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject* parent = AddBox(e.sceneRoot(), "Parent", {600, 600});
        Image* img = AddImage(parent, "Image");
        Text* label = AddBox(parent, "Label")->AddComponent<Text>();
        label->text = "HELLO";
        c.change(parent, img, label);
        EXPECT_EQ(BuildDrawList(e).items.size(), c.drawn) << c.name;
    }
}

TEST(DrawList, ItemsFollowHierarchyOrderSceneBeforePersistent) {
    Engine e;
    // The persistent root is drawn after (on top of) the scene, whatever the order of creation.
    Text* overlay = AddBox(e.persistentRoot(), "Overlay")->AddComponent<Text>();
    overlay->text = "overlay";
    GameObject* a = AddBox(e.sceneRoot(), "A");
    a->AddComponent<Text>()->text = "a";
    GameObject* both = AddBox(a, "Both");
    both->AddComponent<RichText>()->text = "both label";  // components draw in the order they were added
    both->AddComponent<Image>()->color = Color(0.25f, 0, 0);
    AddBox(a, "A2")->AddComponent<Text>()->text = "a2";
    GameObject* b = AddBox(e.sceneRoot(), "B");
    b->AddComponent<Text>()->text = "b";
    // Moves A behind B together with its children, so "b" comes first although A was created
    // earlier. An object's own components are drawn before its children, and its children before
    // its next sibling.
    a->SetAsLastSibling();

    DrawList list = BuildDrawList(e);
    std::vector<std::string> order;
    // An image has no text to be known by, so it is recorded by its red value. The expected entry
    // goes through the same std::to_string, which keeps the two strings alike.
    for (const DrawItem& it : list.items)
        order.push_back(it.kind == DrawItem::Kind::Label ? it.text : "image " + std::to_string(it.color.r));
    const std::vector<std::string> expected = {"b",  "a",      "both label", "image " + std::to_string(0.25f),
                                               "a2", "overlay"};
    EXPECT_EQ(order, expected);
}

TEST(DrawList, MasksClipTheirDescendantsToTheirIntersection) {
    Engine e;
    GameObject* mask = e.sceneRoot()->CreateChild("Mask");
    mask->transform()->Place({0, 0}, {300, 300}, {100, 100});  // 100..400 on both axes
    mask->AddComponent<RectMask>();
    mask->AddComponent<Image>();  // the mask's own image is not clipped by itself
    GameObject* inner = mask->CreateChild("Inner");
    inner->transform()->Place({0, 0}, {1000, 100}, {200, 50});  // 300..1300 across, 150..250 up
    inner->AddComponent<RectMask>();
    GameObject* deep = inner->CreateChild("Deep");
    deep->transform()->Place({0, 0}, {50, 50});
    deep->AddComponent<Image>();
    AddImage(e.sceneRoot(), "Outside");

    DrawList list = BuildDrawList(e);
    // `Inner` has a mask but no graphic and gives no item, which leaves the mask's own image,
    // `Deep` and `Outside`. The clip of `Deep` runs from the larger of the lower bounds, 300 and
    // 150, to the smaller of the upper ones, 400 and 250. `Outside` comes after the masked objects
    // and must not inherit their clip.
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_FALSE(list.items[0].clipped);
    ASSERT_TRUE(list.items[1].clipped);
    ExpectNear(list.items[1].clipMin, {300, 150}, "clip min");
    ExpectNear(list.items[1].clipMax, {400, 250}, "clip max");
    EXPECT_FALSE(list.items[2].clipped);
}

TEST(DrawList, CarriesSpriteFillTextAndMaterial) {
    Engine e;
    Image* img = AddImage(e.sceneRoot(), "Button", Color(0.2f, 0.4f, 0.6f));
    img->sprite = MakeRoundedRect("pill", 24, 3);
    img->sprite->icon = "play";
    img->fillAmount = 1.5f;
    img->fillMethod = Image::FillMethod::Radial360;
    img->material = FindShaderMaterial("UI/Default");
    ASSERT_TRUE(img->material);
    img->material->SetColor("_GradientTop", Color(1, 0, 0, 0.5f));
    img->material->SetVector("_GradientBottom", Vec3(0, 0, 1));
    img->material->SetColor("_Color", Color(0.5f, 0.5f, 0.5f));
    Image* aura = AddImage(e.sceneRoot(), "Aura");
    aura->material = FindShaderMaterial("UI/Aura");
    aura->material->SetVector("_AuraPos", Vec3(0.3f, 0.7f, 0));
    Text* label = AddBox(e.sceneRoot(), "Label")->AddComponent<Text>();
    label->text = "WORD";
    label->fontSize = 72;
    label->bold = true;
    label->align = TextAlign::Right;

    DrawList list = BuildDrawList(e);
    ASSERT_EQ(list.items.size(), 3u);
    const DrawItem& b = list.items[0];
    EXPECT_TRUE(b.hasSprite);
    EXPECT_EQ(b.shape, Sprite::Shape::RoundedRect);
    EXPECT_FLOAT_EQ(b.radius, 24);
    EXPECT_FLOAT_EQ(b.outlineWidth, 3);
    EXPECT_EQ(b.icon, "play");
    EXPECT_FLOAT_EQ(b.fillAmount, 1);  // clamped to 0..1
    EXPECT_EQ(b.fillMethod, Image::FillMethod::Radial360);
    EXPECT_EQ(b.material.shader, "UI/Default");
    EXPECT_TRUE(b.material.hasGradient);
    EXPECT_EQ(b.material.gradientTop, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(b.material.gradientBottom, Color(0, 0, 1, 1));  // a vector has no alpha: opaque
    EXPECT_EQ(b.material.color, Color(0.5f, 0.5f, 0.5f));

    EXPECT_EQ(list.items[1].material.shader, "UI/Aura");
    // A material that was given no gradient properties must report none, even right after an item
    // that has one.
    EXPECT_FALSE(list.items[1].material.hasGradient);
    ExpectNear(list.items[1].material.auraPos, {0.3f, 0.7f}, "aura position");

    const DrawItem& t = list.items[2];
    EXPECT_EQ(t.kind, DrawItem::Kind::Label);
    EXPECT_EQ(t.text, "WORD");
    EXPECT_FLOAT_EQ(t.fontSize, 72);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.align, TextAlign::Right);
    EXPECT_FALSE(t.hasSprite);
}

TEST(DrawList, HashChangesWithWhatIsSeenOnly) {
    struct Case {
        const char* name;
        std::function<void(Image* img, Text* label, Image* hidden)> change;
        bool changes;
    };
    // The rows with false matter as much as the others: a name, a raycast target or a hidden image
    // leaves the picture as it was. Positions are hashed more coarsely than floats, so a tenth of
    // a unit counts and a thousandth does not.
    const Case cases[] = {
        {"nothing", [](Image*, Text*, Image*) {}, false},
        {"image colour", [](Image* i, Text*, Image*) { i->color.g = 0.5f; }, true},
        {"button tint", [](Image* i, Text*, Image*) { i->tint = Color(0.78f, 0.78f, 0.78f); }, true},
        {"label text", [](Image*, Text* t, Image*) { t->text = "HELLO!"; }, true},
        {"label size", [](Image*, Text* t, Image*) { t->fontSize = 40; }, true},
        {"position", [](Image* i, Text*, Image*) { i->transform()->anchoredPosition.x += 1; }, true},
        {"position by a tenth of a unit", [](Image* i, Text*, Image*) { i->transform()->anchoredPosition.x += 0.1f; },
         true},
        {"position by a thousandth of a unit, an ease's last creep",
         [](Image* i, Text*, Image*) { i->transform()->anchoredPosition.x += 0.001f; }, false},
        {"fill amount", [](Image* i, Text*, Image*) { i->fillAmount = 0.5f; }, true},
        {"material property",
         [](Image* i, Text*, Image*) {
             i->material = FindShaderMaterial("UI/AnimatedGradient");
             i->material->SetFloat("_CustomTime", 2);
         },
         true},
        {"object name", [](Image* i, Text*, Image*) { i->gameObject()->name = "Renamed"; }, false},
        {"raycast target", [](Image* i, Text*, Image*) { i->raycastTarget = false; }, false},
        {"colour of a hidden image", [](Image*, Text*, Image* h) { h->color = Color(1, 0, 0); }, false},
    };
    for (const Case& c : cases) {
        Engine e;
        Image* img = AddImage(e.sceneRoot(), "Image", Color(0.1f, 0.2f, 0.3f));
        Text* label = AddBox(e.sceneRoot(), "Label")->AddComponent<Text>();
        label->text = "HELLO";
        Image* hidden = AddImage(e.sceneRoot(), "Hidden");
        hidden->gameObject()->SetActive(false);

        DrawList list = BuildDrawList(e);
        // Copied out now, because the same list is overwritten below.
        const uint64_t before = list.hash;
        c.change(img, label, hidden);
        BuildDrawList(e, list);  // rebuilt in place, as the window does every frame
        EXPECT_EQ(list.hash != before, c.changes) << c.name;
        // A list filled a second time must hash like one built from nothing, so no item or value
        // from before the change may linger in it. It must also match HashDrawItems, which sees
        // the items and nothing else.
        EXPECT_EQ(list.hash, HashDrawItems(BuildDrawList(e).items)) << c.name;
    }
}

// Levels come from rounding v * 255: 0.5 gives 127.5 and 0.5015 gives about 127.88, both 128,
// while 0.504 gives 128.52 and so 129. Hashing the raw floats would tell the first two apart
// although they are drawn alike.
TEST(DrawList, HashSeesColoursAsTheLevelsTheyAreDrawnWith) {
    // 0.5 and 0.5015 are both level 128 of 255; 0.504 is level 129.
    struct Case {
        const char* name;
        std::function<void(Image* img, Text* label, float v)> set;
    };
    const Case cases[] = {
        {"image colour", [](Image* i, Text*, float v) { i->color.g = v; }},
        {"image alpha", [](Image* i, Text*, float v) { i->color.a = v; }},
        {"label colour", [](Image*, Text* t, float v) { t->color.b = v; }},
        {"gradient colour",
         [](Image* i, Text*, float v) { i->material->SetColor("_GradientTop", Color(v, 0.2f, 0.3f)); }},
        {"material tint", [](Image* i, Text*, float v) { i->material->SetColor("_Color", Color(1, v, 1)); }},
    };
    for (const Case& c : cases) {
        Engine e;
        Image* img = AddImage(e.sceneRoot(), "Image", Color(0.1f, 0.2f, 0.3f));
        // Two of the cases write material properties, so the image needs its material before the
        // first `set`.
        img->material = FindShaderMaterial("UI/Default");
        Text* label = AddBox(e.sceneRoot(), "Label")->AddComponent<Text>();
        label->text = "HELLO";
        c.set(img, label, 0.5f);
        const uint64_t base = BuildDrawList(e).hash;
        c.set(img, label, 0.5015f);
        EXPECT_EQ(BuildDrawList(e).hash, base) << c.name << ": the same level";
        c.set(img, label, 0.504f);
        EXPECT_NE(BuildDrawList(e).hash, base) << c.name << ": the next level";
    }
}

}  // namespace
}  // namespace glimra
