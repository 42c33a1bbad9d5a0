#pragma once
// The JSON dump of the engine's state: the object tree, the preference store and the clocks. Scripts write it and
// end-to-end tests read it. Keys are sorted and numbers rounded to 1/1000, so equal states dump equal text.
//
//   {
//     "scene": "Sample",                      the active scene
//     "time": {"time", "unscaledTime", "timeScale", "frameCount"},
//     "objects": [scene root, persistent root],
//     "prefs": {"SampleClicks": 1, ...}       every stored key with its value
//   }
//
// Each object: "name", "path", "active" (its own flag), "activeInHierarchy", "anchoredPosition" [x, y],
// "size" [w, h], "scale" [x, y, z], "rotation" (degrees about z), "worldCenter" [x, y] (canvas units, y up),
// "components" (by class name; a second one of the same class is "Name#2"), "children" (in hierarchy order).
// Colours are "#RRGGBBAA". Components show: behaviours "enabled"; images and labels "color" and "raycastTarget";
// images "sprite", "fillAmount" and "material" (shader and properties); labels "text" and "fontSize"; buttons
// "interactable" (their own flag) and "isInteractable" (whether a click reaches them); canvas groups "alpha",
// "interactable" and "blocksRaycasts"; then whatever the component adds itself (Component::DumpFields).

#include <nlohmann/json.hpp>
#include <string>

namespace glimra {

class Engine;
class GameObject;

/// One object and its subtree.
nlohmann::json DumpObject(const GameObject& obj);
/// The whole state described above.
nlohmann::json DumpEngine(Engine& engine);
/// Writes DumpEngine as indented JSON text to `path`; false, with `error` set, when the file cannot be written.
bool WriteDump(Engine& engine, const std::string& path, std::string* error);

}  // namespace glimra
