/*
 * Cuts meshes along planes and checks that the pieces stay closed and convex, share out the
 * source's mass and volume, and behave as physics bodies. `Breakable` puts a MeshDestroy on a
 * crate; DestroyMesh swaps the crate for loose pieces at once, while DestroyMeshAheadOfTime stores
 * them hidden on a DestroyedObject until SetPhysics releases them. The triangle and least-volume
 * tests call GenerateMesh directly with a chosen plane, so their results don't depend on random
 * numbers. Tests that rely on random planes seed Random before cutting.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <numeric>
#include "core/Extansions.h"
#include "physics/PhysicsFixture.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "production/DestroyedObject.h"
#include "production/MeshDestroy.h"

using namespace Game::FreakObjects;

namespace {

bool Mentions(const Log::Capture& log, std::string_view text) {
    for (const std::string& line : log.texts())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

struct Breakable {
    PhysicsScene s;
    GameObject* root;
    GameObject* crate;
    MeshDestroy* cutter;

    // A unit box scaled by `scale` under a plain root; the cutter sits on the box itself.
    explicit Breakable(glm::vec3 scale = glm::vec3(1.0f),
                       std::shared_ptr<Mesh> mesh = Mesh::Procedural(MeshKind::Box)) {
        root = s.scene.CreateGameObject("Room");
        crate = s.scene.CreateGameObject("Crate", &root->transform());
        crate->transform().SetPosition({2, 1, 3});
        crate->transform().SetLocalScale(scale);
        auto* mr = crate->AddComponent<MeshRenderer>(std::move(mesh),
                                                     std::make_shared<Material>(glm::vec4(0.8f, 0.6f, 0.4f, 1)));
        cutter = crate->AddComponent<MeshDestroy>();
        cutter->meshFilter = mr;
        cutter->mass = 10.0f;
        // Low enough for thin slices to survive; a dropped piece would take its mass and volume
        // out of the totals checked later.
        cutter->minVolume = 1e-7f;
    }
    std::vector<std::shared_ptr<ObjectData>> pieces() const { return cutter->newObjects; }
};

float Sum(const std::vector<std::shared_ptr<ObjectData>>& pieces, float (*of)(ObjectData&)) {
    float total = 0;
    for (const auto& p : pieces) total += of(*p);
    return total;
}

// Every face's plane has the whole piece behind it (or on it): closed, convex, facing out.
void ExpectConvexAndClosed(const Mesh& m) {
    // ASSERT failures return from this helper, not from the test that called it.
    ASSERT_FALSE(m.vertices.empty());
    for (const glm::vec3& v : m.vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    const float size = glm::length(m.bounds.size());
    for (const auto& list : m.triangles)
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const glm::vec3 a = m.vertices[list[i]], b = m.vertices[list[i + 1]], c = m.vertices[list[i + 2]];
            // The cross product's length is twice the triangle's area, which is why the sliver
            // limit below is taken against size squared.
            const glm::vec3 n = glm::cross(b - a, c - a);
            // Slivers' normals are too rough to judge by.
            if (glm::length(n) < 1e-4f * size * size) continue;
            const glm::vec3 u = glm::normalize(n);
            // The dot product is a vertex's signed distance in front of the face. Testing all
            // vertices against each usable face checks convexity of the whole piece, not just of
            // neighbouring faces.
            for (const glm::vec3& p : m.vertices)
                ASSERT_LE(glm::dot(p - a, u), 1e-3f * size) << "a vertex in front of a face";
        }
    // A closed surface encloses a volume that does not depend on where the origin is.
    Mesh moved = m;
    // An open surface's signed volume shifts with the origin, so moving a copy by a large uneven
    // offset exposes a hole.
    for (glm::vec3& v : moved.vertices) v += glm::vec3(5, -3, 7);
    EXPECT_NEAR(Extansions::Volume(moved), Extansions::Volume(m), 1e-4f);
}

}  // namespace

TEST(MeshDestroy, CascadesAndPassesBoundThePiecesWhichShareTheWholeMassByVolume) {
    struct Case {
        int cascades, iterations;
        // This is 2^(cascades × iterations): 2 cascades in 2 passes are 4 halvings, so 16. It is
        // an upper bound because a plane can miss a piece and leave it whole.
        std::size_t most;
    };
    for (const Case c : {Case{1, 1, 2}, Case{2, 1, 4}, Case{2, 2, 16}, Case{1, 3, 8}, Case{4, 1, 16}}) {
        for (int seed : {1, 2, 3, 4, 5}) {
            SCOPED_TRACE(testing::Message() << c.cascades << " cascades, " << c.iterations << " passes, seed " << seed);
            Random::InitState(seed);
            // The uneven scale gives the crate 0.35 × 2 × 3 = 2.1 units of volume in the world,
            // yet the sum below stays 1 because pieces are measured in the unscaled mesh.
            Breakable b({0.35f, 2.0f, 3.0f});
            b.cutter->cutCascades = c.cascades;
            b.cutter->iterationCount = c.iterations;
            b.cutter->DestroyMesh();
            const auto pieces = b.pieces();
            EXPECT_LE(pieces.size(), c.most);
            // The planes pass through the middle of the box, so the first cut always splits it.
            EXPECT_GE(pieces.size(), 2u);
            EXPECT_NEAR(Sum(pieces, [](ObjectData& p) { return p.Mass(); }), 10.0f, 1e-3f);
            EXPECT_NEAR(Sum(pieces, [](ObjectData& p) { return p.Volume(); }), 1.0f, 1e-4f)
                << "in the mesh's own units";
            for (const auto& p : pieces) {
                ASSERT_TRUE(p->rigidbody && p->gameObject());
                // The source volume is 1, so a piece's mass is its volume times 10: a quarter of
                // the box weighs 2.5.
                EXPECT_NEAR(p->rigidbody->mass(), 10.0f * p->Volume(), 1e-4f);
                EXPECT_TRUE(p->gameObject()->activeInHierarchy());
                EXPECT_TRUE(p->gameObject()->GetComponent<MeshCollider>());
                ExpectConvexAndClosed(*p->meshFilter->sharedMesh);
            }
        }
    }
}

TEST(MeshDestroy, LiveCutHidesTheObjectAndLeavesThePiecesWhereItStood) {
    Random::InitState(7);
    Breakable b({1.0f, 2.0f, 1.0f});
    b.cutter->cutCascades = 2;
    b.cutter->explodeForce = 3.0f;
    b.cutter->DestroyMesh();
    EXPECT_FALSE(b.crate->activeSelf());
    glm::vec3 centre(0.0f);
    float volume = 0;
    for (const auto& p : b.pieces()) {
        GameObject* go = p->gameObject();
        // Beside the hidden object, not inside it.
        EXPECT_EQ(go->transform().parent(), &b.root->transform());
        EXPECT_TRUE(go->activeInHierarchy());
        EXPECT_EQ(go->transform().lossyScale(), glm::vec3(1, 2, 1));
        // The weighted mean comes back to the crate's (2, 1, 3) because each piece's origin is its
        // centre of mass.
        centre += go->transform().position() * p->Volume();
        volume += p->Volume();
        // Pushed away from the middle.
        const glm::vec3 out = go->transform().position() - b.crate->transform().position();
        EXPECT_GT(glm::dot(p->rigidbody->velocity(), out), 0.0f);
    }
    // The pieces' centres of mass, weighted, are the whole box's.
    const glm::vec3 c = centre / volume;
    EXPECT_NEAR(c.x, 2, 1e-4f);
    EXPECT_NEAR(c.y, 1, 1e-4f);
    EXPECT_NEAR(c.z, 3, 1e-4f);
    // They fall as bodies.
    const float y = b.pieces().front()->gameObject()->transform().position().y;
    b.s.Steps(10);
    EXPECT_LT(b.pieces().front()->gameObject()->transform().position().y, y);
}

TEST(MeshDestroy, AheadOfTimeThePiecesWaitHiddenAndASecondRunReplacesThem) {
    Random::InitState(3);
    Breakable b;
    b.cutter->cutCascades = 1;
    b.cutter->iterationCount = 2;
    for (int run = 0; run < 2; ++run) {
        b.cutter->DestroyMeshAheadOfTime();
        // Removal is deferred to the flush; without it, the holder replaced by the second run and
        // the pieces replaced by the later pass could still be counted.
        b.s.scene.FlushDestroyed();
        auto* waiting = b.crate->GetComponent<DestroyedObject>();
        ASSERT_TRUE(waiting);
        EXPECT_TRUE(b.crate->activeSelf()) << "the object stays whole";
        int holders = 0;
        for (Transform* child : b.crate->transform().children())
            if (child->gameObject().name == "Crate (destroyed)") ++holders;
        EXPECT_EQ(holders, 1);
        GameObject* parent = waiting->PiecesParent();
        ASSERT_TRUE(parent);
        EXPECT_EQ(parent->name, "Crate (destroyed)");
        // Switching off the holder hides all its pieces at once, so SetPhysics can reveal them
        // together.
        EXPECT_FALSE(parent->activeSelf());
        EXPECT_EQ(waiting->objects.size(), b.pieces().size());
        // Only the last pass's pieces survive.
        EXPECT_EQ(static_cast<std::size_t>(parent->transform().childCount()), waiting->objects.size());
        EXPECT_LE(waiting->objects.size(), 4u);
    }
}

TEST(DestroyedObject, SetPhysicsShowsThePiecesAndBlowsThemAwayFromTheCentre) {
    for (bool withCentre : {false, true}) {
        SCOPED_TRACE(withCentre ? "from a centre object" : "from the object itself");
        Random::InitState(11);
        Breakable b;
        b.cutter->cutCascades = 2;
        b.cutter->DestroyMeshAheadOfTime();
        auto* blast = b.crate->GetComponent<DestroyedObject>();
        // Without an explosionCenter the blast starts from the crate's own position, read here
        // before SetPhysics hides the crate.
        glm::vec3 from = b.crate->transform().position();
        if (withCentre) {
            GameObject* centre = b.s.scene.CreateGameObject("Blast");
            from = {2, 1, 0};
            centre->transform().SetPosition(from);
            blast->explosionCenter = centre;
        }
        // Lift would tilt the velocities away from the straight line out of the centre that is
        // checked below.
        blast->upwardsModifier = 0;
        ASSERT_TRUE(blast->SetPhysics());
        EXPECT_FALSE(b.crate->activeSelf());
        GameObject* parent = blast->PiecesParent();
        EXPECT_TRUE(parent->activeInHierarchy());
        // The holder has to leave the crate, because a child of an inactive object stays hidden.
        EXPECT_EQ(parent->transform().parent(), &b.root->transform());
        for (const auto& p : blast->objects) {
            const glm::vec3 away = p->gameObject()->transform().position() - from;
            // Speed falls linearly from 5 at the blast's centre to 0 at 10 units: a piece 3 units
            // away leaves at 5 × (1 − 0.3) = 3.5.
            EXPECT_NEAR(glm::length(p->rigidbody->velocity()), 5.0f * (1.0f - glm::length(away) / 10.0f), 1e-3f);
            EXPECT_GT(glm::dot(glm::normalize(p->rigidbody->velocity()), glm::normalize(away)), 0.999f);
        }
    }
}

TEST(PartMesh, PiecesBelowTheLeastVolumeAreDroppedAndMassFollowsVolume) {
    // A unit box's corner cut off at h from the corner is a tetrahedron of h^3 / 6.
    const float h = std::cbrt(6.0f * 0.000005f);
    struct Case {
        glm::vec3 normal;
        float offset;  // of the plane from the centre along the normal
        float minVolume;
        bool kept;
        float volume;
    };
    // The corner lies √3 / 2 from the centre and the plane h / √3 short of it, which gives the
    // offset √3 × (0.5 − h / 3) used below. With h about 0.031 the tetrahedron's volume is
    // 0.000005.
    const glm::vec3 corner = glm::normalize(glm::vec3(1, 1, 1));
    // The same tiny corner of 0.000005 is dropped by a least volume of 0.00001 and kept by one of
    // 0.000001; the third plane halves the box.
    for (const Case c : {Case{corner, std::sqrt(3.0f) * (0.5f - h / 3.0f), 0.00001f, false, 0.000005f},
                         Case{corner, std::sqrt(3.0f) * (0.5f - h / 3.0f), 0.000001f, true, 0.000005f},
                         Case{{1, 0, 0}, 0.0f, 0.00001f, true, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", least " << c.minVolume);
        Breakable b;
        // Source mass 10 in a volume of 2: half a unit of volume weighs 2.5.
        ObjectData source(b.crate->GetComponent<MeshRenderer>(), nullptr, nullptr, 10.0f, 2.0f);
        PartMesh whole;
        const Mesh& box = *Mesh::Procedural(MeshKind::Box);
        whole.Vertices = box.vertices;
        whole.Normals = box.normals;
        whole.UV = box.uv;
        whole.Triangles = box.triangles;
        // The kept part is the side the normal points to: here the corner, or the half with
        // positive x.
        PartMesh part = b.cutter->GenerateMesh(whole, Plane(c.normal, c.normal * c.offset), true);
        EXPECT_NEAR(part.Volume(), c.volume, c.volume * 0.02f);
        const std::size_t before = b.s.scene.ObjectCount();
        auto piece = part.MakePieceObject(source, &b.root->transform(), c.minVolume);
        EXPECT_EQ(piece != nullptr, c.kept);
        EXPECT_EQ(b.s.scene.ObjectCount(), before + (c.kept ? 1 : 0)) << "a dropped piece leaves nothing behind";
        if (piece) {
            EXPECT_NEAR(piece->Mass(), 10.0f * c.volume / 2.0f, 1e-3f * c.volume);
        }
    }
}

TEST(MeshDestroy, ATriangleIsKeptWholeClippedToOneOrSplitInTwo) {
    PartMesh tri;
    // A right triangle with legs of 2 facing +z, area 2. Cutting at x = 1 leaves a corner of area
    // 0.5 on one side and a quad of 1.5 on the other.
    tri.Vertices = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    tri.Normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    tri.UV = {{0, 0}, {1, 0}, {0, 1}};
    tri.Triangles = {{0, 1, 2}};
    struct Case {
        const char* what;
        glm::vec3 normal;  // the kept side
        glm::vec3 point;
        std::size_t triangles;
        float area;
    };
    for (const Case c :
         {Case{"all kept", {1, 0, 0}, {-1, 0, 0}, 1, 2.0f}, Case{"none kept", {1, 0, 0}, {3, 0, 0}, 0, 0.0f},
          Case{"one kept", {1, 0, 0}, {1, 0, 0}, 1, 0.5f}, Case{"two kept", {-1, 0, 0}, {1, 0, 0}, 2, 1.5f}}) {
        SCOPED_TRACE(c.what);
        Breakable b;
        PartMesh part = b.cutter->GenerateMesh(tri, Plane(c.normal, c.point), true);
        EXPECT_EQ(part.TriangleCount(), c.triangles);
        float area = 0;
        // The result gives each triangle its own three vertices in order, so areas are read
        // without the index list.
        for (std::size_t i = 0; i + 2 < part.Vertices.size(); i += 3)
            area += 0.5f * glm::length(glm::cross(part.Vertices[i + 1] - part.Vertices[i],
                                                  part.Vertices[i + 2] - part.Vertices[i]));
        EXPECT_NEAR(area, c.area, 1e-4f);
    }
    // Two corners on the kept side: a quad, as two triangles, facing the same way as the source.
    Breakable b;
    // The normal points down from y = 1, keeping the corners (0, 0) and (2, 0) and clipping off
    // the third.
    PartMesh two = b.cutter->GenerateMesh(tri, Plane({0, -1, 0}, {0, 1, 0}), true);
    ASSERT_EQ(two.TriangleCount(), 2u);
    for (std::size_t i = 0; i < 6; i += 3) {
        const glm::vec3 n = glm::cross(two.Vertices[i + 1] - two.Vertices[i], two.Vertices[i + 2] - two.Vertices[i]);
        // The source winds counter-clockwise seen from +z, so a negative z here would mean a
        // flipped triangle.
        EXPECT_GT(n.z, 0.0f);
        for (std::size_t k = i; k < i + 3; ++k) EXPECT_LE(two.Vertices[k].y, 1.0f + 1e-5f);
    }
    // All kept: copied unchanged, normals and UVs too.
    PartMesh same = b.cutter->GenerateMesh(tri, Plane({0, 0, 1}, {0, 0, -1}), true);
    EXPECT_EQ(same.Vertices, tri.Vertices);
    EXPECT_EQ(same.Normals, tri.Normals);
    EXPECT_EQ(same.UV, tri.UV);
}

TEST(MeshDestroy, UnusableInputIsRefusedOrSkippedNeverDividedBy) {
    {
        SCOPED_TRACE("a flat mesh encloses no volume");
        // A quad has area but no volume, so sharing out mass by volume would mean dividing by
        // zero.
        Breakable b(glm::vec3(1.0f), Mesh::Procedural(MeshKind::Quad));
        Log::Capture log;
        b.cutter->DestroyMesh();
        EXPECT_TRUE(b.pieces().empty());
        EXPECT_TRUE(b.crate->activeSelf());
        EXPECT_TRUE(Mentions(log, "encloses no volume"));
    }
    {
        SCOPED_TRACE("a normal range of zeros cuts nothing: the piece goes on whole");
        Breakable b;
        Vector3Interval& n = b.cutter->clampNormalPlane;
        // Each drawn normal is then the zero vector, which defines no plane and cannot be
        // normalised. Three cascades pass the one piece along uncut, with its full volume and
        // mass.
        n.minValueX = n.minValueY = n.minValueZ = n.maxValueX = n.maxValueY = n.maxValueZ = 0.0f;
        b.cutter->cutCascades = 3;
        b.cutter->DestroyMesh();
        ASSERT_EQ(b.pieces().size(), 1u);
        EXPECT_NEAR(b.pieces().front()->Volume(), 1.0f, 1e-5f);
        EXPECT_NEAR(b.pieces().front()->Mass(), 10.0f, 1e-4f);
    }
    {
        SCOPED_TRACE("zero-length edges are skipped");
        auto mesh = std::make_shared<Mesh>(*Mesh::Procedural(MeshKind::Box));
        // Read before the vertices are added, so it is the index of the first of the three.
        const auto at = static_cast<std::uint32_t>(mesh->vertices.size());
        // The first two points coincide, giving the triangle one zero-length edge and no area.
        // Normals and UVs grow by three as well, to stay in step with the vertices.
        mesh->vertices.insert(mesh->vertices.end(), {{0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.3f, 0.2f, 0.1f}});
        mesh->normals.insert(mesh->normals.end(), 3, glm::vec3(0, 1, 0));
        mesh->uv.insert(mesh->uv.end(), 3, glm::vec2(0));
        mesh->triangles[0].insert(mesh->triangles[0].end(), {at, at + 1, at + 2});
        mesh->RecalculateBounds();
        Random::InitState(5);
        Breakable b(glm::vec3(1.0f), mesh);
        b.cutter->cutCascades = 2;
        b.cutter->DestroyMesh();
        ASSERT_GE(b.pieces().size(), 2u);
        for (const auto& p : b.pieces()) ExpectConvexAndClosed(*p->meshFilter->sharedMesh);
    }
    {
        SCOPED_TRACE("more levels than the bound are refused");
        Breakable b;
        // 5 × 2 = 10 levels could yield 2^10 = 1024 pieces; the request is refused outright and
        // the crate stays whole.
        b.cutter->cutCascades = 5;
        b.cutter->iterationCount = 2;
        Log::Capture log;
        b.cutter->DestroyMesh();
        EXPECT_TRUE(b.pieces().empty());
        EXPECT_TRUE(b.crate->activeSelf());
        EXPECT_TRUE(Mentions(log, "not cut"));
    }
    {
        SCOPED_TRACE("a breakable with no pieces does not break");
        Breakable b;
        auto* blast = b.crate->AddComponent<DestroyedObject>();
        Log::Capture log;
        EXPECT_FALSE(blast->SetPhysics());
        EXPECT_TRUE(b.crate->activeSelf());
        EXPECT_TRUE(Mentions(log, "no pieces"));
    }
}

TEST(MeshDestroy, RandomOnIntervalKeepsTheOffsetShareClear) {
    Random::InitState(9);
    for (int i = 0; i < 200; ++i) {
        // The range reaches 2 to either side of 0; a share of 0.5 trims that to 1, leaving −1 to
        // 1.
        const float v = MeshDestroy::GetRandomOnInterval(-2.0f, 2.0f, 0.5f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
    // A share of 1 leaves no width, so the result is the midpoint (1 + 3) / 2 = 2.
    EXPECT_FLOAT_EQ(MeshDestroy::GetRandomOnInterval(1.0f, 3.0f, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(MeshDestroy::GetRandomOnInterval(1.0f, 3.0f, 7.0f), 2.0f) << "an offset beyond 1 counts as 1";
}
