// The frame every building site shares: its root, the looks before and after purchase, the buy and upgrade pads.
#pragma once
#include <string>
#include <glm/glm.hpp>

class Building;
class BuyTrigger;
class GameObject;
class Resource;
class Scene;
class TextMesh;
class Transform;
struct SiteLayout;

// A building's object holds `Open` (hidden until its tier opens) with `Inactive` (the outline
// on the floor and the buy pad) and `Active` (the building's own look, shown once bought).
struct SiteFrame {
    struct Pad {
        BuyTrigger* trigger;
        TextMesh* price;
    };

    GameObject* root;
    GameObject* open;
    GameObject* inactive;
    GameObject* active;

    // The root is left inactive while its scene data is set; the site switches it on.
    static SiteFrame Create(Scene& scene, const SiteLayout& site, Transform* room);
    // Which way the room's wall is from the site: -1 left, +1 right.
    static float WallSide(const SiteLayout& site);

    Scene& scene() const;
    Transform* activeLook() const;
    Transform* inactiveLook() const;
    // The dashed outline of the building's spot on the floor.
    void BuildSpotLook(glm::vec2 footprint, glm::vec4 accent) const;
    // The pad that buys the building, with its price in dollars and an icon label.
    Pad BuildPad(glm::vec3 local, glm::vec4 colour, const std::string& icon) const;
    // The upgrade pad beside the bought building, on its wall side so the aisle stays free:
    // standing on it fills the head bar, then the building's upgrade screen opens.
    BuyTrigger* BuildUpgradePad(float side, float z) const;
    // The building's tier and purchase price (paid in `payment`), and its looks: the guide arrow
    // leads to it until it is bought, paid notes fly into it, the outline goes and a burst plays.
    void Finish(Building& b, const SiteLayout& site, const Pad& pad, Resource* payment, int startPrice) const;
};
