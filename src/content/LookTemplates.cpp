/*
 * Assembles the playable looks from primitive meshes and hands them to the player. Build creates a
 * SkinManager under the character, lays out the display spots, calls BuildLook for each row of
 * Specs and adds two inactive cameras. BuildLook makes one jointed figure, then two clothing
 * stages on top of it, while Dyeable records which renderers take which palette colour. The look
 * index ties it together: the spec row, the shape choices in BuildLook, the display spot and the
 * manager's skin list all count in the same order.
 */
#include "content/LookTemplates.h"
#include <array>
#include <memory>
#include <string>
#include <vector>
#include "content/Prop.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/VirtualCamera.h"
#include "player/FigureAnimator.h"
#include "player/PlayerController.h"
#include "player/Skin.h"
#include "player/SkinManager.h"
#include "player/SkinStage.h"

namespace {

// Shared by the props and by the materials in Dyeable::Add, so dyeing a part changes its colour
// but not its shine.
constexpr float kGloss = 0.25f;

// One colour set of a look: what the clothes and the hair are dyed in.
struct Palette {
    // Add selects one of these through a member pointer, so a new colour has to be an unsigned
    // member as well.
    unsigned top, bottom, accent, hair;
};

struct LookSpec {
    const char* name;
    bool female;
    unsigned skin;
    // The position in this array is the colour index. Palette 0 also colours the props when they
    // are first built.
    std::array<Palette, LookTemplates::kColours> palettes;
};

// Four silhouettes: a cap and tee, a ponytail and skirt, a beanie and hoodie, a bob and dress.
const std::array<LookSpec, LookTemplates::kLooks>& Specs() {
    // Built on the first call and kept for the rest of the program, so the returned reference and
    // the name pointers stay valid. Rows can't be reordered alone: BuildLook tests for indices 0,
    // 2 and 3 to pick hats, hood and dress. A row left out would still compile, as a zero-filled
    // entry with a null name.
    static const std::array<LookSpec, LookTemplates::kLooks> specs = {{
        {"Max",
         false,
         0xF2C29B,
         {{{0x3D7DD8, 0x2B3A55, 0xEE6C4D, 0x4A2C1D},
           {0xE63946, 0x1D3557, 0xF1FAEE, 0x2B2118},
           {0x52B788, 0x3E3E3E, 0xFFD166, 0x6B4226}}}},
        {"Mia",
         true,
         0xF6D2B8,
         {{{0xFF70A6, 0x5E60CE, 0xFFFFFF, 0x8E3B1F},
           {0xFFD670, 0x3A86FF, 0xFF006E, 0xF4D58D},
           {0x9B5DE5, 0x2B2220, 0x00F5D4, 0x2A1E17}}}},
        {"Leo",
         false,
         0xC68863,
         {{{0xF77F00, 0x264653, 0x2A9D8F, 0x2A1E17},
           {0x6C757D, 0x2B2420, 0xE9C46A, 0x3B2A20},
           {0x06D6A0, 0x073B4C, 0xEF476F, 0x231A14}}}},
        {"Zoe",
         true,
         0xE8B48F,
         {{{0x00B4D8, 0xFFFFFF, 0xFFB703, 0x3D1F0F},
           {0xD00000, 0xFFBA08, 0x2A1E17, 0xE85D04},
           {0x70E000, 0x1B4332, 0xF72585, 0x5A189A}}}},
    }};
    return specs;
}

// A list of renderers with their colour variants. BuildLook fills one with the parts common to
// both stages and copies it per stage, so later additions to a copy stay with that stage.
struct Dyeable {
    std::vector<ColorizeObject> parts;
    // Adds a renderer dyed by one field of the palettes.
    void Add(GameObject* go, const LookSpec& spec, unsigned Palette::*field) {
        ColorizeObject part;
        part.renderer = go->GetComponent<MeshRenderer>();
        // One material per palette, in palette order, so materials[c] belongs to colour c. For
        // look 0's cap, dyed by accent, that gives 0xEE6C4D, 0xF1FAEE and 0xFFD166.
        for (const Palette& p : spec.palettes) {
            auto m = std::make_shared<Material>(Hex(p.*field), go->name);
            m->glossiness = kGloss;
            part.materials.push_back(std::move(m));
        }
        parts.push_back(std::move(part));
    }
};

// The index must lie in 0 to kLooks - 1, as it is used unchecked here. Shared body parts come
// first, then the stages, because each stage starts from the finished list of shared dyed parts.
Skin* BuildLook(Scene& scene, Transform* parent, int index, Transform* selectPosition) {
    const LookSpec& spec = Specs()[static_cast<std::size_t>(index)];
    const Palette& p0 = spec.palettes[0];
    GameObject* root = scene.CreateGameObject("Look" + std::to_string(index), parent);
    // Kept inactive while it is assembled; it is switched on at the end, once the stages and limbs
    // are wired.
    root->SetActive(false);
    auto* animator = root->AddComponent<Animator>();
    auto* figure = root->AddComponent<FigureAnimator>();
    figure->animator = animator;
    Transform* vt = &root->transform();
    const glm::vec4 skin = Hex(spec.skin);
    // Dyed parts worn in both stages: shoes, hair, headwear and the boys' trousers.
    Dyeable base;

    // The pivots sit at hip height and the meshes hang below, so turning a pivot swings the leg
    // from the hip. The shoe centre ends up at 0.72 - 0.68 = 0.04 above the root.
    Transform* leftLeg = Pivot(scene, "LeftLeg", vt, {-0.15f, 0.72f, 0});
    Transform* rightLeg = Pivot(scene, "RightLeg", vt, {0.15f, 0.72f, 0});
    for (Transform* leg : {leftLeg, rightLeg}) {
        // Girls' legs show below the skirt; the boys wear long trousers.
        GameObject* l = Prop(scene, "Leg", MeshKind::Capsule, {0, -0.34f, 0}, {0.23f, 0.36f, 0.23f},
                             spec.female ? skin : Hex(p0.bottom), leg, kGloss);
        // Bare legs stay out of the list, so they keep the skin colour whichever palette is
        // chosen.
        if (!spec.female) base.Add(l, spec, &Palette::bottom);
        GameObject* shoe =
            Prop(scene, "Shoe", MeshKind::Box, {0, -0.68f, 0.06f}, {0.22f, 0.12f, 0.34f}, Hex(p0.accent), leg, kGloss);
        base.Add(shoe, spec, &Palette::accent);
    }
    // Sits at the root's origin, so heights below it still count from the ground. Head, arms and
    // stage clothes hang on it and move together; the legs stay outside.
    Transform* body = Pivot(scene, "Body", vt, {0, 0, 0});
    Prop(scene, "Head", MeshKind::Sphere, {0, 1.6f, 0}, {0.48f, 0.48f, 0.48f}, skin, body, kGloss);
    for (int side = -1; side <= 1; side += 2)
        Prop(scene, "Eye", MeshKind::Sphere, {0.09f * static_cast<float>(side), 1.62f, 0.215f}, {0.075f, 0.09f, 0.05f},
             Hex(0x2B1D14), body, 0.6f);
    Prop(scene, "Smile", MeshKind::Box, {0, 1.5f, 0.23f}, {0.12f, 0.025f, 0.03f}, Hex(0xB5535B), body, kGloss);
    Transform* leftArm = Pivot(scene, "LeftArm", body, {-0.37f, 1.3f, 0});
    Transform* rightArm = Pivot(scene, "RightArm", body, {0.37f, 1.3f, 0});
    for (Transform* arm : {leftArm, rightArm})
        Prop(scene, "Hand", MeshKind::Sphere, {0, -0.62f, 0}, {0.15f, 0.15f, 0.15f}, skin, arm, kGloss);

    // Hair: the silhouette that tells the looks apart from afar.
    auto hair = [&](const char* name, MeshKind kind, glm::vec3 pos, glm::vec3 scale) {
        base.Add(Prop(scene, name, kind, pos, scale, Hex(p0.hair), body, kGloss), spec, &Palette::hair);
    };
    // The cases follow the row order of Specs.
    switch (index) {
        case 0:
            hair("Hair", MeshKind::Sphere, {0, 1.74f, -0.07f}, {0.5f, 0.26f, 0.48f});
            base.Add(Prop(scene, "Cap", MeshKind::Sphere, {0, 1.76f, -0.02f}, {0.52f, 0.24f, 0.52f}, Hex(p0.accent),
                          body, kGloss),
                     spec, &Palette::accent);
            base.Add(Prop(scene, "Visor", MeshKind::Box, {0, 1.72f, 0.25f}, {0.36f, 0.04f, 0.24f}, Hex(p0.accent), body,
                          kGloss),
                     spec, &Palette::accent);
            break;
        case 1:
            hair("Hair", MeshKind::Sphere, {0, 1.7f, -0.07f}, {0.54f, 0.42f, 0.52f});
            hair("Ponytail", MeshKind::Capsule, {0, 1.5f, -0.3f}, {0.18f, 0.3f, 0.18f});
            base.Add(Prop(scene, "Scrunchie", MeshKind::Sphere, {0, 1.72f, -0.27f}, {0.14f, 0.14f, 0.14f},
                          Hex(p0.accent), body, kGloss),
                     spec, &Palette::accent);
            break;
        case 2:
            // This look has no separate hair mesh under the beanie, so its hair colour shows in
            // the beard.
            hair("Beard", MeshKind::Sphere, {0, 1.46f, 0.1f}, {0.36f, 0.2f, 0.3f});
            base.Add(Prop(scene, "Beanie", MeshKind::Sphere, {0, 1.75f, 0}, {0.52f, 0.38f, 0.52f}, Hex(p0.accent), body,
                          kGloss),
                     spec, &Palette::accent);
            base.Add(Prop(scene, "Pompom", MeshKind::Sphere, {0, 1.97f, 0}, {0.14f, 0.14f, 0.14f}, Hex(p0.top), body,
                          kGloss),
                     spec, &Palette::top);
            break;
        // Look 3, and also the fallback for any further row.
        default:
            hair("Bob", MeshKind::Sphere, {0, 1.64f, -0.1f}, {0.6f, 0.5f, 0.56f});
            hair("Fringe", MeshKind::Box, {0, 1.8f, 0.16f}, {0.42f, 0.1f, 0.16f});
            base.Add(Prop(scene, "Bow", MeshKind::Box, {0.18f, 1.86f, 0.08f}, {0.2f, 0.1f, 0.08f}, Hex(p0.accent), body,
                          kGloss),
                     spec, &Palette::accent);
            break;
    }

    auto* look = root->AddComponent<Skin>();
    look->isFemale = spec.female;
    // All looks share this one transform as their presentation spot.
    look->selectPosition = selectPosition;
    look->moveOnPositionDuration = 0.6f;
    look->visualModule.animator = animator;

    // Stage 0 everyday clothes; stage 1 dressed up, with a blazer, shades and a gold chain.
    for (int stageNumber = 0; stageNumber < 2; ++stageNumber) {
        GameObject* stageGo = scene.CreateGameObject("Stage" + std::to_string(stageNumber), body);
        auto* stage = stageGo->AddComponent<SkinStage>();
        Transform* st = &stageGo->transform();
        // Each stage gets a complete list, shared parts included. For look 0 the base holds 7
        // parts (two legs, two shoes, hair, cap, visor); torso and sleeves make 10 in stage 0, and
        // the lapels make 11 in stage 1.
        Dyeable dye = base;
        const bool dressed = stageNumber == 1;
        const float width = index == 2 ? 0.7f : 0.6f;  // the hoodie is roomy
        GameObject* torso =
            Prop(scene, "Torso", MeshKind::Capsule, {0, 1.02f, 0}, {width, 0.4f, 0.44f}, Hex(p0.top), st, kGloss);
        // Dressing up swaps the fields: the blazer takes the bottom colour and the lapels below
        // take the top colour. With look 0's first palette the torso goes from 0x3D7DD8 to
        // 0x2B3A55.
        dye.Add(torso, spec, dressed ? &Palette::bottom : &Palette::top);
        if (spec.female) {
            // A skirt (Mia) or a long dress (Zoe) flares below the waist.
            const bool dress = index == 3;
            GameObject* skirt = Prop(scene, "Skirt", MeshKind::Cone, {0, dress ? 0.62f : 0.72f, 0},
                                     {0.72f, dress ? 0.62f : 0.36f, 0.6f}, Hex(p0.bottom), st, kGloss);
            // The dress takes the top colour, so it matches the everyday torso as one garment,
            // while the skirt contrasts with it.
            dye.Add(skirt, spec, dress ? &Palette::top : &Palette::bottom);
        }
        if (index == 2)
            dye.Add(Prop(scene, "Hood", MeshKind::Sphere, {0, 1.42f, -0.2f}, {0.5f, 0.3f, 0.3f}, Hex(p0.top), st,
                         kGloss),
                    spec, &Palette::top);
        if (index == 0 && !dressed)
            Prop(scene, "Backpack", MeshKind::Box, {0, 1.0f, -0.27f}, {0.44f, 0.48f, 0.16f}, Hex(0x8D6E63), st, kGloss);
        if (dressed) {
            dye.Add(Prop(scene, "Lapels", MeshKind::Box, {0, 1.1f, 0.2f}, {0.26f, 0.42f, 0.06f}, Hex(p0.top), st,
                         kGloss),
                    spec, &Palette::top);
            // Shades and chain have fixed colours and a higher gloss, so they are not added to the
            // dye list.
            Prop(scene, "Shades", MeshKind::Box, {0, 1.63f, 0.24f}, {0.34f, 0.09f, 0.04f}, Hex(0x1E1410), st, 0.9f);
            Prop(scene, "Chain", MeshKind::Cylinder, {0, 1.26f, 0.12f}, {0.34f, 0.02f, 0.3f}, Hex(0xFFD700), st, 0.9f,
                 glm::vec3(0.25f, 0.2f, 0.0f));
        }
        for (Transform* arm : {leftArm, rightArm}) {
            GameObject* sleeve = Prop(scene, "Sleeve", MeshKind::Capsule, {0, -0.3f, 0}, {0.17f, 0.32f, 0.17f},
                                      Hex(p0.top), arm, kGloss);
            dye.Add(sleeve, spec, dressed ? &Palette::bottom : &Palette::top);
            // Sleeves hang on the arm pivots so that they swing with the arms. That puts them
            // outside the stage's own object, so the stage needs this list to reach them.
            stage->clothes.push_back(Ref<GameObject>(sleeve));
        }
        // Moves the list out, so nothing may be added to dye after this point.
        stage->colorizeObjects = std::move(dye.parts);
        // Pushed in loop order, so the position in skinStages equals the stage number.
        look->skinStages.push_back(Ref<SkinStage>(stage));
    }

    GameObject* board =
        Prop(scene, "Board", MeshKind::Box, {0, 0.04f, 0}, {0.7f, 0.08f, 1.7f}, Hex(0xFFD166), vt, 0.6f);
    // Starts hidden; the figure animator holds the reference to it. It hangs on the root, not on
    // the body, so body movement doesn't carry it along.
    board->SetActive(false);
    figure->body = body;
    figure->leftArm = leftArm;
    figure->rightArm = rightArm;
    figure->leftLeg = leftLeg;
    figure->rightLeg = rightLeg;
    figure->board = board;
    root->SetActive(true);
    return look;
}

// Position and angles are relative to the parent. The upgrade camera shows how they work together:
// from (-4, 3.77) a yaw of 133.3 points straight at the character's origin, about 5.5 away, and a
// pitch of 21 drops about 2.1 over that distance. It therefore aims near the feet, which puts the
// figure in the upper half of the picture.
VirtualCamera* LookCamera(Scene& scene, const char* name, Transform* parent, glm::vec3 local, glm::vec3 euler,
                          float fov, int priority) {
    GameObject* go = scene.CreateGameObject(name, parent);
    // Both cameras start switched off, so neither takes over the view until its object is
    // activated.
    go->SetActive(false);
    go->transform().SetLocalPosition(local);
    go->transform().SetLocalEulerAngles(euler);
    auto* vc = go->AddComponent<VirtualCamera>();
    vc->Priority = priority;
    vc->fieldOfView = fov;
    return vc;
}

}  // namespace

// Evenly spaced 1.4 apart and centred on zero. A change of kLooks needs a matching entry here,
// since missing ones would become 0 and stand in the middle.
const float LookTemplates::kRowX[LookTemplates::kLooks] = {-2.1f, -0.7f, 0.7f, 2.1f};

// An index out of range gives an empty string, never null.
const char* LookTemplates::Name(int look) {
    return look >= 0 && look < kLooks ? Specs()[static_cast<std::size_t>(look)].name : "";
}

bool LookTemplates::IsFemale(int look) {
    // The range test runs first and guards the array access; an index out of range gives false,
    // the same answer as a male look.
    return look >= 0 && look < kLooks && Specs()[static_cast<std::size_t>(look)].female;
}

SkinManager* LookTemplates::Build(Scene& scene, Transform& character, PlayerController& player) {
    GameObject* go = scene.CreateGameObject("SkinManager", &character);
    Transform* mt = &go->transform();
    auto* manager = go->AddComponent<SkinManager>();
    manager->colorsCount = kColours;
    // Two entries, as many as the stages BuildLook creates.
    manager->levelsToUpgradeVisual = {0, 1};
    // The presentation spot is where the character stands; the display row is a step beyond it,
    // turned to face the selection camera behind the character, so the chosen look starts play facing it.
    Transform* select = Pivot(scene, "SelectPosition", mt, {0, 0, 0});
    for (int i = 0; i < kLooks; ++i) {
        Transform* spot = Pivot(scene, ("SkinPosition" + std::to_string(i)).c_str(), mt, {kRowX[i], 0, 2.2f});
        spot->SetLocalEulerAngles({0, 180, 0});
        manager->skinsPositions.push_back(spot);
    }
    // Runs after the spots are made, in the same order, so skins[i] pairs with skinsPositions[i].
    for (int i = 0; i < kLooks; ++i) manager->skins.push_back(Ref<Skin>(BuildLook(scene, mt, i, select)));
    // The row is 12.2 in front of this camera. A pitch of 12 drops about 2.6 over that distance,
    // so from a height of 3.4 the view centre meets the figures at about 0.8, near the hips.
    manager->virtualCamera = &LookCamera(scene, "SkinCamera", mt, {0, 3.4f, -10.0f}, {12, 0, 0}, 50, 20)->gameObject();
    // The decoration window frames the character from its front left, where the station leaves room,
    // whole and above the window;
    // it wins over the selection camera while both are on (the look page).
    player.upgradeVirtualCamera =
        &LookCamera(scene, "UpgradeCamera", &character, {-4.0f, 2.0f, 3.77f}, {21, 133.3f, 0}, 50, 21)->gameObject();
    player.skinManager = manager;
    return manager;
}
