#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace orbisk {
namespace {

struct MeshCase {
    std::string name;
    Mesh mesh;
    bool closed;
};

std::vector<MeshCase> Cases() {
    return {{"box", Mesh::Box({1, 2, 3}), true},
            {"rounded tile", Mesh::RoundedTile({1, 0.3f, 1}, 0.2f), true},
            {"rounded tile, radius fills the side", Mesh::RoundedTile({1, 0.3f, 1}, 0.5f, 4), true},
            {"square tile", Mesh::RoundedTile({1, 0.3f, 2}, 0), true},
            {"cylinder", Mesh::Cylinder(0.5f, 2, 16), true},
            {"cylinder, many segments", Mesh::Cylinder(0.5f, 1, 301), true},
            {"sphere", Mesh::Sphere(1, 8, 12), true},
            {"quad", Mesh::Quad(2, 1), false},
            {"disc", Mesh::Disc(1, 12), false}};
}

// Every front face must point away from the shape's centre, or the renderer
// culls the side the player sees.
TEST(Mesh, FrontFacesPointOutwards) {
    for (const MeshCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto& v = c.mesh.Vertices();
        const auto& idx = c.mesh.Indices();
        ASSERT_GT(c.mesh.TriangleCount(), 0u);
        ASSERT_EQ(idx.size() % 3, 0u);
        const Vec3 centre = (c.mesh.BoundsMin() + c.mesh.BoundsMax()) * 0.5f;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            ASSERT_LT(idx[t + 2], v.size());
            const Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, d = v[idx[t + 2]].position;
            const Vec3 n = Cross(b - a, d - a);
            ASSERT_GT(Length(n), 0) << "degenerate triangle " << t / 3;
            const Vec3 mid = (a + b + d) / 3.0f;
            // Flat shapes have no inside: their faces point along the stored normal.
            const Vec3 outward = c.closed ? mid - centre : v[idx[t]].normal;
            EXPECT_GT(Dot(n, outward), 0) << "triangle " << t / 3 << " faces inwards";
            EXPECT_GT(Dot(v[idx[t]].normal, n), 0)
                << "normal of triangle " << t / 3 << " disagrees with its winding";
        }
    }
}

// A closed shape has every edge shared by exactly two triangles running in
// opposite directions: no holes, no flipped neighbours.
TEST(Mesh, ClosedShapesHaveNoHoles) {
    for (const MeshCase& c : Cases()) {
        if (!c.closed) continue;
        SCOPED_TRACE(c.name);
        const auto& v = c.mesh.Vertices();
        const auto& idx = c.mesh.Indices();
        // Vertices are split along creases, so edges are compared by position.
        auto key = [&](std::uint16_t i) {
            const Vec3 p = v[i].position;
            return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        };
        std::map<std::pair<decltype(key(0)), decltype(key(0))>, int> directed;
        for (std::size_t t = 0; t < idx.size(); t += 3)
            for (std::size_t e = 0; e < 3; ++e) ++directed[{key(idx[t + e]), key(idx[t + (e + 1) % 3])}];
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1) << "edge used twice in the same direction";
            auto back = directed.find({edge.second, edge.first});
            EXPECT_TRUE(back != directed.end()) << "edge without a neighbour: a hole";
        }
    }
}

// Caps are cut without a centre point: whatever the number of sides, the
// triangles must cover the polygon once, no gaps and no overlaps.
TEST(Mesh, DiscTrianglesCoverTheDiscOnce) {
    constexpr double kPi = 3.14159265358979323846;
    for (int sides : {3, 4, 5, 7, 12, 33, 64}) {
        SCOPED_TRACE(sides);
        const Mesh disc = Mesh::Disc(2, sides);
        EXPECT_EQ(disc.TriangleCount(), static_cast<std::size_t>(sides - 2));
        const auto& v = disc.Vertices();
        const auto& idx = disc.Indices();
        double area = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3)
            area += 0.5 * Length(Cross(v[idx[t + 1]].position - v[idx[t]].position,
                                       v[idx[t + 2]].position - v[idx[t]].position));
        EXPECT_NEAR(area, 0.5 * sides * 4.0 * std::sin(2 * kPi / sides), 1e-4);
    }
}

TEST(Mesh, ShapesHaveTheAskedSize) {
    const Mesh tile = Mesh::RoundedTile({1.2f, 0.4f, 0.8f}, 0.25f);
    EXPECT_NEAR(tile.BoundsMax().x - tile.BoundsMin().x, 1.2f, 1e-5f);
    EXPECT_NEAR(tile.BoundsMax().y - tile.BoundsMin().y, 0.4f, 1e-5f);
    EXPECT_NEAR(tile.BoundsMax().z - tile.BoundsMin().z, 0.8f, 1e-5f);
    // A radius larger than the tile allows is clamped to half the short side.
    const Mesh pill = Mesh::RoundedTile({1, 1, 0.5f}, 3.0f);
    EXPECT_NEAR(pill.BoundsMax().x, 0.5f, 1e-5f);
}

TEST(MeshRenderer, ColourTargetIsTheBaseColour) {
    MeshRenderer r(std::make_shared<Mesh>(Mesh::Box({1, 1, 1})), {1, 0, 0, 1});
    EXPECT_EQ(r.material.GetColor("_BaseColor"), (Color{1, 0, 0, 1}));
    r.SetAlpha(0.25f);
    EXPECT_EQ(r.material.GetColor("_BaseColor"), (Color{1, 0, 0, 0.25f}));
    r.SetColor({0, 1, 0, 1});
    EXPECT_EQ(r.GetColor(), (Color{0, 1, 0, 1}));
}

} // namespace
} // namespace orbisk
