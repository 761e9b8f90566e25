/*
 * Checks that the procedural shapes are closed, turned outward and of the expected size, that
 * shared shapes are built once, and that edits raise the version.
 */
#include <gtest/gtest.h>
#include "platform/Mesh.h"

TEST(Mesh, ProceduralShapesAreClosedOutwardAndUnitSized) {
    // The plane is left out, since a flat sheet encloses no volume.
    const MeshKind kinds[] = {MeshKind::Box,    MeshKind::Cylinder, MeshKind::Capsule,
                              MeshKind::Sphere, MeshKind::Cone,     MeshKind::Coin};
    for (MeshKind kind : kinds) {
        auto m = Mesh::Build(kind);
        SCOPED_TRACE(Mesh::KindName(kind));
        ASSERT_GT(m->TriangleCount(), 0u);
        EXPECT_EQ(m->normals.size(), m->vertices.size());
        EXPECT_EQ(m->uv.size(), m->vertices.size());
        const glm::vec3 size = m->bounds.size();
        EXPECT_NEAR(size.x, 1.0f, 1e-4f);
        EXPECT_NEAR(size.z, 1.0f, 1e-4f);
        // Convex shapes around the origin: every face turns away from the centre.
        int inward = 0;
        double volume = 0;
        for (std::size_t i = 0; i + 2 < m->triangles[0].size(); i += 3) {
            const glm::vec3 a = m->vertices[m->triangles[0][i]], b = m->vertices[m->triangles[0][i + 1]],
                            c = m->vertices[m->triangles[0][i + 2]];
            // The winding decides which way this normal points. On a convex shape around the
            // origin it must agree with the direction to the middle of the face.
            const glm::vec3 n = glm::cross(b - a, c - a);
            // The tolerance lets triangles of almost no area pass.
            if (glm::dot(n, (a + b + c) / 3.0f) < -1e-6f) ++inward;
            // Adds the signed volume of the tetrahedron between the origin and the face; over a
            // closed surface the sum is the enclosed volume.
            volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_GT(volume, 0.0) << "closed and outward: positive signed volume";
    }
    EXPECT_NEAR(Mesh::Build(MeshKind::Capsule)->bounds.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(Mesh::Build(MeshKind::Coin)->bounds.size().y, 0.12f, 1e-4f);
}

TEST(Mesh, SharedShapesAreBuiltOnceAndEditsBumpTheVersion) {
    auto a = Mesh::Procedural(MeshKind::Box);
    EXPECT_EQ(a, Mesh::Procedural(MeshKind::Box));
    // Edits a private copy of a fresh mesh, because changing the one from Procedural would change
    // it for everyone sharing it.
    Mesh m = *Mesh::Build(MeshKind::Plane);
    const auto v = m.version();
    m.vertices[0].y = 2;
    m.RecalculateBounds();
    m.MarkChanged();
    EXPECT_GT(m.version(), v);
    EXPECT_FLOAT_EQ(m.bounds.max.y, 2.0f);
}
