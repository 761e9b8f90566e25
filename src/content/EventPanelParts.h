// The pieces the timed events' panels are made of (the cash rain's, the auto-exchange's, the
// trader's): a placed rect, a rounded backdrop, a bold label, a rounded button and
// the advertisement mark.
#pragma once
#include <string>
#include <glm/glm.hpp>

class Button;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;

namespace EventPanelParts {

GameObject* Widget(Scene& scene, const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size);
Image* Panel(GameObject* go, glm::vec4 color);
Text* Label(Scene& scene, Transform* parent, const std::string& text, int size, glm::vec4 color = {1, 1, 1, 1});
Button* MakeButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size,
                   glm::vec4 color);
// The advertisement mark on a button: a small play sign in its corner.
GameObject* AdMark(Scene& scene, Transform* button);

}  // namespace EventPanelParts
