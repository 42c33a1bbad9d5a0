#include "core/accessible_screen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <typeinfo>

#include "core/economy.h"
#include "core/record.h"
#include "core/tile.h"
#include "platform/engine.h"
#include "platform/space.h"
#include "platform/widgets.h"

namespace glimra {

const char* AccessibleRoleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Button:
            return "button";
        case AccessibleRole::Switch:
            return "switch";
        case AccessibleRole::Key:
            return "key";
        case AccessibleRole::Cell:
            return "cell";
        case AccessibleRole::Text:
            return "text";
    }
    return "text";
}

namespace {

// A tile's mark as a player says it, from the name of its look; empty for a look that is no mark (empty, typed).
enum class CellMark { None = 0, Absent = 1, WrongPlace = 2, RightPlace = 3 };

CellMark MarkOf(const Tile& tile) {
    if (!tile.state) return CellMark::None;
    const std::string& n = tile.state->name;
    if (n == "correctState") return CellMark::RightPlace;
    if (n == "wrongSpotState") return CellMark::WrongPlace;
    if (n == "incorrectState") return CellMark::Absent;
    return CellMark::None;
}

const char* MarkName(CellMark m) {
    switch (m) {
        case CellMark::RightPlace:
            return "right place";
        case CellMark::WrongPlace:
            return "wrong place";
        case CellMark::Absent:
            return "absent";
        case CellMark::None:
            break;
    }
    return "";
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// What the description looks for on a component, by its class. The walk asks it of every component of every shown
// object on every frame the layer follows, so each class is worked out once (with casts) and kept in a small table
// keyed by its type.
enum Trait : unsigned {
    kButtonTrait = 1,
    kGraphicTrait = 2,
    kLabelTrait = 4,
    kTileTrait = 8,
    kRowTrait = 16,
    kImageTrait = 32,
    kAccessibleLabelTrait = 64,
};

unsigned TraitsOf(const Component& c) {
    struct Known {
        const std::type_info* type = nullptr;
        unsigned traits = 0;
    };
    constexpr size_t kSlots = 128;  // many more than the game's component classes
    thread_local std::array<Known, kSlots> known{};
    const std::type_info* type = &typeid(c);
    size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    for (size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
        Known& k = known[slot];
        if (k.type == type) return k.traits;
        if (k.type) continue;
        unsigned traits = 0;
        if (dynamic_cast<const Button*>(&c)) traits |= kButtonTrait;
        if (dynamic_cast<const Graphic*>(&c)) traits |= kGraphicTrait;
        if (dynamic_cast<const Label*>(&c)) traits |= kLabelTrait;
        if (dynamic_cast<const Tile*>(&c)) traits |= kTileTrait;
        if (dynamic_cast<const Row*>(&c)) traits |= kRowTrait;
        if (dynamic_cast<const Image*>(&c)) traits |= kImageTrait;
        if (dynamic_cast<const AccessibleLabel*>(&c)) traits |= kAccessibleLabelTrait;
        k = {type, traits};
        return traits;
    }
    return 0;
}

// The first live component of `obj` with `trait`, as the class the trait stands for.
template <class T>
T* FindComponent(const GameObject* obj, Trait trait) {
    for (const auto& c : obj->components())
        if (c->IsAlive() && (TraitsOf(*c) & trait)) return static_cast<T*>(c.get());
    return nullptr;
}

// Controls drawn as a picture or a sign: what they do, by the object's name.
struct KnownControl {
    std::string_view object;
    std::string_view name;
};
constexpr KnownControl kKnownControls[] = {
    {"SettingsButton", "Settings"}, {"showinstruction", "How to play"},
    {"showhint", "Hint"},           {"HandleBackspace", "Erase"},
    {"submitButton", "Enter"},      {"CoinsRewardedVideo", "Watch a video"},
    {"CloseSettings", "Close"},     {"Quitpanel", "Exit"},
};
// Boosters on a board: what they do, what they cost, and the label that counts the owned ones.
struct KnownBooster {
    std::string_view object;
    std::string_view name;
    int price;
};
constexpr KnownBooster kKnownBoosters[] = {
    {"showLetter", "Reveal a letter", kRevealPrice},
    {"NotInword", "Remove letters", kRemovePrice},
};
// Icons of the backend's sprites, by what a control showing one alone does.
constexpr KnownControl kIconNames[] = {{"back", "Back"}, {"close", "Close"}, {"erase", "Erase"}, {"play", "Play"}};

bool HasLetterOrDigit(std::string_view s) {
    for (unsigned char c : s)
        if (std::isalnum(c)) return true;
    return false;
}

std::string Trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    std::string out(s.substr(b, e - b));
    // A text broken over lines reads as one.
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

// A label beside a coin picture counts coins.
bool BesideCoin(const GameObject* obj) {
    const GameObject* parent = obj->parent();
    if (!parent) return false;
    for (const auto& sibling : parent->children())
        if (sibling.get() != obj && sibling->activeSelf() && sibling->name.find("CoinIcon") != std::string::npos &&
            FindComponent<Image>(sibling.get(), kImageTrait))
            return true;
    return false;
}

std::string LabelSays(const GameObject* obj, const Label& label) {
    std::string text = Trimmed(label.text);
    if (!text.empty() && BesideCoin(obj)) text += " coins";
    return text;
}

const Label* ShownLabel(const GameObject* obj) {
    const Label* label = FindComponent<Label>(obj, kLabelTrait);
    if (!label || !label->enabled() || label->color.a <= 0) return nullptr;
    return label;
}

// The texts of a control's subtree, in hierarchy order, and the icons drawn on it.
void CollectControlTexts(const GameObject* obj, std::vector<std::string>& texts, std::string& icon) {
    if (!obj->IsAlive() || !obj->activeSelf()) return;
    if (const Label* label = ShownLabel(obj)) {
        std::string said = LabelSays(obj, *label);
        // A calendar day's glyph says how the day stands ("13, Not solved").
        if (const char* state = DayStateOfMark(said); *state) said = state;
        if (HasLetterOrDigit(said)) texts.push_back(std::move(said));
    }
    if (icon.empty())
        if (const Image* image = FindComponent<Image>(obj, kImageTrait); image && image->enabled() && image->sprite)
            icon = image->sprite->icon;
    for (const auto& ch : obj->children()) CollectControlTexts(ch.get(), texts, icon);
}

std::string Joined(const std::vector<std::string>& parts, const char* separator = ", ") {
    std::string out;
    for (const auto& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

struct Box {
    Vec2 lo, hi;
    bool Contains(Vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
    Box Cut(const Box& o) const {
        return {{std::max(lo.x, o.lo.x), std::max(lo.y, o.lo.y)}, {std::min(hi.x, o.hi.x), std::min(hi.y, o.hi.y)}};
    }
    Vec2 Center() const { return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}; }
};

Box BoxOf(const GameObject* obj, const Affine& world) {
    const Vec2 s = obj->transform()->Size();
    const Vec2 corners[4] = {world.Apply({0, 0}), world.Apply({s.x, 0}), world.Apply({s.x, s.y}),
                             world.Apply({0, s.y})};
    Box b{corners[0], corners[0]};
    for (Vec2 p : corners) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
    }
    return b;
}

enum class Found { Control, Cell, Text };

struct Candidate {
    Found kind;
    GameObject* obj;
    /// Its id: a part of the walk's path store.
    size_t idAt, idLength;
    Box box;
    Box mask;
    int index;  // drawing order
    int end;    // the first drawing index past the object's subtree
    float alpha;
    bool interactable;
    /// What its scene says of it, when it says something.
    const AccessibleLabel* label = nullptr;
    /// Inside a group dimmed behind an open panel or card: out of reach, and not read.
    bool behindPanel = false;
};

struct Blocker {
    int index;
    Box box;
};

// One walk of the tree. The description is made on every frame the page's layer follows, so a walk keeps its
// buffers from one description to the next (Reset empties them and keeps their room).
struct Walk {
    std::vector<Candidate> candidates;
    std::vector<Blocker> blockers;
    std::vector<std::vector<const Tile*>> rows;
    size_t rowCount = 0;
    int counter = 0;
    // How many groups dimmed behind an open panel (faded and taking no taps) enclose the object being visited.
    int dimmedGroups = 0;
    // The names from the root down to the object being visited, joined by '/' ("Label#1" for a second sibling of
    // one name).
    std::string path;
    // The ids of the candidates, one after another.
    std::string ids;

    void Reset() {
        candidates.clear();
        blockers.clear();
        for (auto& r : rows) r.clear();
        rowCount = 0;
        counter = 0;
        dimmedGroups = 0;
        path.clear();
        ids.clear();
    }

    std::string_view IdOf(const Candidate& c) const { return std::string_view(ids).substr(c.idAt, c.idLength); }

    int Add(Found kind, GameObject* obj, const Box& box, const Box& mask, int index, float alpha, bool interactable,
            const AccessibleLabel* label) {
        candidates.push_back({kind, obj, ids.size(), path.size(), box, mask, index, 0, alpha, interactable, label});
        ids += path;
        return static_cast<int>(candidates.size()) - 1;
    }

    void Visit(GameObject* obj, const Affine& parentWorld, const Box& mask, float alpha, bool blocks, bool interactable,
               bool insideControl) {
        if (!obj->IsAlive() || !obj->activeSelf()) return;
        const Affine world = parentWorld * LocalMatrix(obj);
        bool dims = false;
        if (obj->MayHave(kKindCanvasGroup))
            if (const auto* g = obj->GetComponent<CanvasGroup>()) {
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
                interactable = interactable && g->interactable;
                // A board dims its game this way while a panel or a result card is up over it.
                dims = g->alpha < 1 && !g->interactable;
            }
        dimmedGroups += dims;
        const int index = counter++;
        const Graphic* graphic = nullptr;
        Button* button = nullptr;
        const Tile* tile = nullptr;
        const Row* row = nullptr;
        const AccessibleLabel* label = nullptr;
        bool isLabel = false;
        for (const auto& c : obj->components()) {
            Component* comp = c.get();
            if (!comp->IsAlive()) continue;
            const unsigned traits = TraitsOf(*comp);
            if (traits & kButtonTrait) {
                button = static_cast<Button*>(comp);
            } else if (traits & kGraphicTrait) {
                if (!graphic) graphic = static_cast<const Graphic*>(comp);
                if (traits & kLabelTrait) isLabel = true;
            } else if (traits & kTileTrait) {
                tile = static_cast<const Tile*>(comp);
            } else if (traits & kRowTrait) {
                row = static_cast<const Row*>(comp);
            } else if (traits & kAccessibleLabelTrait) {
                label = static_cast<const AccessibleLabel*>(comp);
            }
        }
        const Box box = BoxOf(obj, world);
        Box childMask = mask;
        if (obj->MayHave(kKindRectMask) && obj->GetComponent<RectMask>()) childMask = mask.Cut(box);
        if (graphic && graphic->raycastTarget && graphic->enabled() && blocks)
            blockers.push_back({index, box.Cut(mask)});

        int mine = -1;
        if (!insideControl) {
            if (button && button->enabled()) {
                mine = Add(Found::Control, obj, box, mask, index, alpha, interactable && button->interactable, label);
            } else if (tile && tile->started()) {
                // A tile is one of the board's cells once the board has set it up: before its first frame a board
                // may still hold cells it is about to drop.
                mine = Add(Found::Cell, obj, box, mask, index, alpha, false, label);
            } else if ((label && label->name) ||
                       (isLabel && ShownLabel(obj) && HasLetterOrDigit(ShownLabel(obj)->text))) {
                mine = Add(Found::Text, obj, box, mask, index, alpha, false, label);
            }
        }
        if (row && row->started()) {
            if (rowCount == rows.size()) rows.emplace_back();
            std::vector<const Tile*>& tiles = rows[rowCount++];
            for (const auto& t : row->tiles)
                if (const Tile* shown = t.get(); shown && shown->started() && shown->gameObject()->activeInHierarchy())
                    tiles.push_back(shown);
        }
        // What a control, a cell or a name its scene gives says covers what it holds; a plain text (a month's
        // title on the container of its days) leaves what it holds to be read on its own.
        const bool childrenInside =
            insideControl || (mine >= 0 && (candidates[mine].kind != Found::Text || (label && label->name)));
        const auto& kids = obj->children();
        for (size_t i = 0; i < kids.size(); ++i) {
            GameObject* ch = kids[i].get();
            if (!ch->IsAlive() || !ch->activeSelf()) continue;
            // Two siblings of one name stay two elements.
            int n = 0;
            for (size_t j = 0; j < i; ++j)
                n += kids[j]->IsAlive() && kids[j]->activeSelf() && kids[j]->name == ch->name;
            const size_t parentLength = path.size();
            path += '/';
            path += ch->name;
            if (n > 0) {
                path += '#';
                path += std::to_string(n);
            }
            Visit(ch, world, childMask, alpha, blocks, interactable, childrenInside);
            path.resize(parentLength);
        }
        if (mine >= 0) {
            candidates[mine].end = counter;
            candidates[mine].behindPanel = dimmedGroups > 0;
        }
        dimmedGroups -= dims;
    }
};

bool Shown(const Candidate& c, const std::vector<Blocker>& blockers, const Box& canvas) {
    if (c.alpha <= 0.01f || c.behindPanel) return false;
    const Vec2 centre = c.box.Center();
    if (!canvas.Contains(centre) || !c.mask.Contains(centre)) return false;
    // The blockers are in drawing order: only those drawn after the candidate's subtree can cover it.
    const auto after = std::lower_bound(blockers.begin(), blockers.end(), c.end,
                                        [](const Blocker& b, int end) { return b.index < end; });
    for (auto b = after; b != blockers.end(); ++b)
        if (b->box.Contains(centre)) return false;
    return true;
}

// The best mark each letter A to Z has had on the board's scored tiles.
using LetterMarks = std::array<CellMark, 26>;

LetterMarks BestMarks(const std::vector<std::vector<const Tile*>>& rows, size_t rowCount) {
    LetterMarks best{};
    for (size_t r = 0; r < rowCount; ++r)
        for (const Tile* t : rows[r]) {
            const CellMark m = MarkOf(*t);
            const char letter = Upper(t->letter);
            if (m == CellMark::None || letter < 'A' || letter > 'Z') continue;
            CellMark& b = best[static_cast<size_t>(letter - 'A')];
            b = std::max(b, m);
        }
    return best;
}

void WriteMarked(std::string& out, char letter, CellMark m) {
    out.assign(1, letter);
    if (m != CellMark::None) {
        out += ", ";
        out += MarkName(m);
    }
}

void WriteCellName(std::string& out, const Tile& tile) {
    if (tile.letter == 0)
        out.assign("empty");
    else
        WriteMarked(out, Upper(tile.letter), MarkOf(tile));
}

std::string ScoredRowText(int number, const std::vector<const Tile*>& tiles) {
    if (tiles.empty()) return "";
    std::vector<std::string> parts;
    for (const Tile* t : tiles) {
        const CellMark m = MarkOf(*t);
        if (m == CellMark::None || t->letter == 0) return "";
        parts.push_back(std::string(1, Upper(t->letter)) + " " + MarkName(m));
    }
    return "Row " + std::to_string(number) + ": " + Joined(parts);
}

// A switch shows its state as "On" or "Off" on itself, and its caption beside it.
bool ReadSwitchState(const std::vector<std::string>& texts, bool* on) {
    for (const auto& t : texts)
        if (t == "On" || t == "Off") {
            *on = t == "On";
            return true;
        }
    return false;
}

std::string CaptionBeside(const GameObject* obj, std::vector<const GameObject*>& used) {
    const GameObject* parent = obj->parent();
    if (!parent) return "";
    const GameObject* caption = parent->Child("Caption");
    if (!caption || !caption->activeSelf()) return "";
    const Label* label = ShownLabel(caption);
    if (!label) return "";
    used.push_back(caption);
    return Trimmed(label->text);
}

// A key of an on-screen keyboard shows one letter and nothing else.
bool IsLetterKey(const GameObject* obj, const std::vector<std::string>& texts) {
    for (const KnownControl& k : kKnownControls)
        if (obj->name == k.object) return false;
    return texts.size() == 1 && texts[0].size() == 1 && std::isalpha(static_cast<unsigned char>(texts[0][0]));
}

std::string ControlName(const GameObject* obj, std::vector<std::string> texts, const std::string& icon) {
    for (const KnownBooster& b : kKnownBoosters)
        if (obj->name == b.object) {
            // The count on the button is the owned boosters: with one, a press uses it instead of paying.
            const bool owned = !texts.empty() && std::atoi(texts.back().c_str()) > 0;
            return std::string(b.name) + ", " +
                   (owned ? std::string("uses an owned booster") : std::to_string(b.price) + " coins");
        }
    for (const KnownControl& k : kKnownControls)
        if (obj->name == k.object) {
            // What it does first, then what it shows ("Watch a video, +15 coins").
            std::vector<std::string> kept;
            for (auto& t : texts)
                if (t != k.name && HasLetterOrDigit(t) && t.size() > 1) kept.push_back(t);
            if (obj->name == "submitButton") kept.clear();
            kept.insert(kept.begin(), std::string(k.name));
            return Joined(kept);
        }
    std::string name = Joined(texts);
    if (!name.empty()) return name;
    for (const KnownControl& k : kIconNames)
        if (icon == k.object) return std::string(k.name);
    // The object's own name is all there is: "RateUs" says "Rate Us".
    std::string spaced;
    for (char c : obj->name) {
        if (std::isupper(static_cast<unsigned char>(c)) && !spaced.empty() && spaced.back() != ' ') spaced += ' ';
        spaced += c == '_' ? ' ' : c;
    }
    return spaced;
}

// Screen order: lines from the top, each line left to right. A line holds what overlaps its first element's height.
void SortInScreenOrder(std::vector<AccessibleElement>& elements) {
    // The elements stay where they are: an order of their indices is sorted, and they are moved once.
    std::vector<size_t> byTop(elements.size());
    for (size_t i = 0; i < byTop.size(); ++i) byTop[i] = i;
    const auto top = [&](size_t i) { return elements[i].bounds.y + elements[i].bounds.h; };
    std::stable_sort(byTop.begin(), byTop.end(), [&](size_t a, size_t b) { return top(a) > top(b); });
    std::vector<int> line(elements.size(), 0);
    int current = -1;
    float lineMid = 0;
    for (const size_t i : byTop) {
        const AccessibleElement::Bounds& r = elements[i].bounds;
        if (current < 0 || r.y + r.h < lineMid) {
            ++current;
            lineMid = r.y + r.h / 2;
        }
        line[i] = current;
    }
    std::vector<size_t> order = byTop;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (line[a] != line[b]) return line[a] < line[b];
        return elements[a].bounds.x < elements[b].bounds.x;
    });
    std::vector<AccessibleElement> sorted;
    sorted.reserve(elements.size());
    for (size_t i : order) sorted.push_back(std::move(elements[i]));
    elements = std::move(sorted);
}

int CoinsShown(const std::vector<AccessibleElement>& elements) {
    for (const auto& e : elements) {
        if (e.role != AccessibleRole::Text) continue;
        const std::string_view n = e.name;
        constexpr std::string_view kSuffix = " coins";
        if (n.size() <= kSuffix.size() || n.substr(n.size() - kSuffix.size()) != kSuffix) continue;
        const std::string_view digits = n.substr(0, n.size() - kSuffix.size());
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::atoi(std::string(digits).c_str());
    }
    return -1;
}

}  // namespace

void DescribeScreen(Engine& engine, AccessibleScreen& screen) {
    thread_local Walk walk;
    walk.Reset();
    const Box canvas{{0, 0}, {kCanvasWidth, engine.canvasHeight()}};
    const Box everywhere{{-1e9f, -1e9f}, {1e9f, 1e9f}};
    for (GameObject* root : {engine.sceneRoot(), engine.persistentRoot()})
        if (root) {
            walk.path = root->name;
            walk.Visit(root, Affine{}, everywhere, 1, true, true, false);
        }

    screen.scene = engine.activeScene();
    const LetterMarks marks = BestMarks(walk.rows, walk.rowCount);
    // Each cell's row and column, looked up by its tile.
    struct Place {
        const Tile* tile;
        int row, column;
    };
    std::vector<Place> places;
    for (size_t r = 0; r < walk.rowCount; ++r)
        for (size_t c = 0; c < walk.rows[r].size(); ++c)
            places.push_back({walk.rows[r][c], static_cast<int>(r), static_cast<int>(c)});
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.tile < b.tile; });

    // The elements are written over those of the screen's last description, so their texts keep their room.
    size_t count = 0;
    auto next = [&](const Candidate& c) -> AccessibleElement& {
        if (count == screen.elements.size()) screen.elements.emplace_back();
        AccessibleElement& e = screen.elements[count++];
        e.id.assign(walk.IdOf(c));
        e.bounds = {c.box.lo.x, c.box.lo.y, c.box.hi.x - c.box.lo.x, c.box.hi.y - c.box.lo.y};
        e.enabled = false;
        e.checked = false;
        e.choice = c.label && c.label->chosen;
        e.selected = e.choice && c.label->chosen();
        e.row = e.column = -1;
        return e;
    };
    std::vector<const GameObject*> usedCaptions;
    std::vector<std::string> said;
    std::string icon;
    for (const Candidate& c : walk.candidates) {
        if (c.kind == Found::Text || !Shown(c, walk.blockers, canvas)) continue;
        if (c.kind == Found::Cell) {
            const Tile* tile = FindComponent<Tile>(c.obj, kTileTrait);
            AccessibleElement& e = next(c);
            e.role = AccessibleRole::Cell;
            WriteCellName(e.name, *tile);
            const auto at = std::lower_bound(places.begin(), places.end(), tile,
                                             [](const Place& p, const Tile* t) { return p.tile < t; });
            if (at != places.end() && at->tile == tile) {
                e.row = at->row;
                e.column = at->column;
            }
            continue;
        }
        std::string named;
        const bool saysOwnName = c.label && c.label->name;
        if (saysOwnName) {
            named = c.label->name();
            if (named.empty()) continue;
        }
        said.clear();
        icon.clear();
        CollectControlTexts(c.obj, said, icon);
        AccessibleElement& e = next(c);
        e.enabled = c.interactable && GroupsInteractable(c.obj);
        bool on = false;
        if (saysOwnName) {
            e.role = AccessibleRole::Button;
            e.name = std::move(named);
        } else if (ReadSwitchState(said, &on)) {
            e.role = AccessibleRole::Switch;
            e.checked = on;
            e.name = CaptionBeside(c.obj, usedCaptions);
            if (e.name.empty()) e.name = ControlName(c.obj, {}, icon);
        } else if (IsLetterKey(c.obj, said)) {
            e.role = AccessibleRole::Key;
            const char letter = Upper(said[0][0]);
            WriteMarked(e.name, letter,
                        letter >= 'A' && letter <= 'Z' ? marks[static_cast<size_t>(letter - 'A')] : CellMark::None);
        } else {
            e.role = AccessibleRole::Button;
            e.name = ControlName(c.obj, std::move(said), icon);
        }
    }
    // A caption that names a switch is said with it, not again on its own.
    for (const Candidate& c : walk.candidates) {
        if (c.kind != Found::Text || !Shown(c, walk.blockers, canvas)) continue;
        if (std::find(usedCaptions.begin(), usedCaptions.end(), c.obj) != usedCaptions.end()) continue;
        std::string named = c.label && c.label->name ? c.label->name() : LabelSays(c.obj, *ShownLabel(c.obj));
        if (named.empty()) continue;
        AccessibleElement& e = next(c);
        e.role = AccessibleRole::Text;
        e.name = std::move(named);
    }
    screen.elements.resize(count);
    SortInScreenOrder(screen.elements);
    screen.scoredRows.resize(walk.rowCount);
    for (size_t r = 0; r < walk.rowCount; ++r)
        screen.scoredRows[r] = ScoredRowText(static_cast<int>(r) + 1, walk.rows[r]);
    screen.coins = CoinsShown(screen.elements);
}

AccessibleScreen DescribeScreen(Engine& engine) {
    AccessibleScreen screen;
    DescribeScreen(engine, screen);
    return screen;
}

GameObject* FindAccessibleObject(Engine& engine, const std::string& id) {
    const size_t slash = id.find('/');
    const std::string rootName = id.substr(0, slash);
    GameObject* obj = nullptr;
    for (GameObject* root : {engine.sceneRoot(), engine.persistentRoot()})
        if (root && root->name == rootName) obj = root;
    size_t at = slash;
    while (obj && at != std::string::npos) {
        const size_t next = id.find('/', at + 1);
        std::string part = id.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        int nth = 0;
        if (const size_t hash = part.find('#'); hash != std::string::npos) {
            nth = std::atoi(part.c_str() + hash + 1);
            part.resize(hash);
        }
        GameObject* found = nullptr;
        for (const auto& ch : obj->children()) {
            if (!ch->IsAlive() || !ch->activeSelf() || ch->name != part) continue;
            if (nth-- == 0) {
                found = ch.get();
                break;
            }
        }
        obj = found;
        at = next;
    }
    return obj && obj->activeInHierarchy() ? obj : nullptr;
}

bool ActivateAccessible(Engine& engine, const std::string& id) {
    GameObject* obj = FindAccessibleObject(engine, id);
    if (!obj) return false;
    const Button* button = obj->GetComponent<Button>();
    if (!button) return false;
    const Vec2 centre = WorldCenter(obj);
    GameObject* roots[] = {engine.sceneRoot(), engine.persistentRoot()};
    if (InputRouter::ButtonAt(centre, roots, 2) != button) return false;
    engine.input().PointerDown(centre);
    engine.input().PointerUp(centre);
    return true;
}

std::vector<std::string> Announcements(const AccessibleScreen& before, const AccessibleScreen& after) {
    std::vector<std::string> out;
    if (before.scene != after.scene) return out;
    for (size_t r = 0; r < after.scoredRows.size(); ++r) {
        const std::string& now = after.scoredRows[r];
        if (!now.empty() && (r >= before.scoredRows.size() || before.scoredRows[r] != now)) out.push_back(now);
    }
    std::set<std::string_view> shownBefore;
    for (const auto& e : before.elements)
        if (e.role == AccessibleRole::Text) shownBefore.insert(e.id);
    std::vector<std::string> appeared;
    for (const auto& e : after.elements)
        if (e.role == AccessibleRole::Text && !shownBefore.count(e.id)) appeared.push_back(e.name);
    if (!appeared.empty()) out.push_back(Joined(appeared, ". "));
    if (before.coins >= 0 && after.coins >= 0 && before.coins != after.coins) {
        const int delta = after.coins - before.coins;
        out.push_back((delta < 0 ? "Paid " : "Earned ") + std::to_string(std::abs(delta)) + " coins, " +
                      std::to_string(after.coins) + " in all");
    }
    return out;
}

namespace {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Runs of plain characters go in at once; only quotes, backslashes and control characters are escaped.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

// "%.1f" without the formatting machinery: the layer gets four numbers an element after every changed frame.
void AppendNumber(std::string& out, float value) {
    const double tenths = std::round(static_cast<double>(value) * 10);
    if (!std::isfinite(tenths) || std::fabs(tenths) >= 1e15) {
        out += '0';
        return;
    }
    long long t = static_cast<long long>(tenths);
    char text[24];
    char* end = text + sizeof text;
    char* at = end;
    const bool negative = t < 0;
    if (negative) t = -t;
    *--at = static_cast<char>('0' + t % 10);
    *--at = '.';
    long long whole = t / 10;
    do {
        *--at = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (negative) *--at = '-';
    out.append(at, static_cast<size_t>(end - at));
}

void AppendElement(std::string& out, const AccessibleElement& e) {
    out += "{\"role\":\"";
    out += AccessibleRoleName(e.role);
    out += "\",\"id\":";
    AppendJsonString(out, e.id);
    out += ",\"name\":";
    AppendJsonString(out, e.name);
    out += ",\"x\":";
    AppendNumber(out, e.bounds.x);
    out += ",\"y\":";
    AppendNumber(out, e.bounds.y);
    out += ",\"w\":";
    AppendNumber(out, e.bounds.w);
    out += ",\"h\":";
    AppendNumber(out, e.bounds.h);
    out += e.enabled ? ",\"enabled\":true" : ",\"enabled\":false";
    if (e.role == AccessibleRole::Switch) out += e.checked ? ",\"checked\":true" : ",\"checked\":false";
    if (e.choice) out += e.selected ? ",\"selected\":true" : ",\"selected\":false";
    if (e.role == AccessibleRole::Cell) {
        out += ",\"row\":" + std::to_string(e.row) + ",\"column\":" + std::to_string(e.column);
    }
    out += '}';
}

void AppendAnnouncements(std::string& out, const std::vector<std::string>& announcements) {
    out += ",\"announcements\":[";
    for (size_t i = 0; i < announcements.size(); ++i) {
        if (i) out += ',';
        AppendJsonString(out, announcements[i]);
    }
    out += "]}";
}

// The same elements, in the same order: what changed can be told element by element.
bool SameElements(const AccessibleScreen& a, const AccessibleScreen& b) {
    if (a.scene != b.scene || a.elements.size() != b.elements.size()) return false;
    for (size_t i = 0; i < a.elements.size(); ++i)
        if (a.elements[i].id != b.elements[i].id || a.elements[i].role != b.elements[i].role) return false;
    return true;
}

}  // namespace

std::string AccessibleScreenJson(const AccessibleScreen& screen, const std::vector<std::string>& announcements) {
    // Written by hand: the page reads it after every changed frame, and a generic JSON value costs many times more.
    std::string out;
    out.reserve(128 + screen.elements.size() * 160);
    out += "{\"scene\":";
    AppendJsonString(out, screen.scene);
    out += ",\"elements\":[";
    for (size_t i = 0; i < screen.elements.size(); ++i) {
        if (i) out += ',';
        AppendElement(out, screen.elements[i]);
    }
    out += ']';
    AppendAnnouncements(out, announcements);
    return out;
}

std::string AccessibleChangesJson(const AccessibleScreen& before, const AccessibleScreen& after,
                                  const std::vector<std::string>& announcements) {
    if (!SameElements(before, after)) return AccessibleScreenJson(after, announcements);
    std::string out;
    out.reserve(256);
    out += "{\"scene\":";
    AppendJsonString(out, after.scene);
    out += ",\"changed\":[";
    bool first = true;
    for (size_t i = 0; i < after.elements.size(); ++i) {
        if (after.elements[i] == before.elements[i]) continue;
        if (!first) out += ',';
        first = false;
        AppendElement(out, after.elements[i]);
    }
    out += ']';
    AppendAnnouncements(out, announcements);
    return out;
}

bool AccessibleScreenTracker::Update(Engine& engine) {
    DescribeScreen(engine, next_);
    if (described_ && next_ == screen_) return false;
    if (described_) {
        announcements_ = Announcements(screen_, next_);
        message_ = AccessibleChangesJson(screen_, next_, announcements_);
    } else {
        announcements_.clear();
        message_ = AccessibleScreenJson(next_, announcements_);
    }
    std::swap(screen_, next_);
    described_ = true;
    return true;
}

}  // namespace glimra
