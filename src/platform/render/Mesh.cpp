/*
 * Builds indexed triangle meshes for simple solids and flat shapes. Builders add vertices through
 * AddVertex, which also grows the bounds, and join them by index; every triangle ends up in
 * AddTriangle, whether it comes directly or through AddQuad, AddFace or AddConvexCap. Winding is
 * settled there from an outward direction, so a builder may list corners either way round. Caps
 * and flat faces get vertices of their own, because a vertex holds a single normal and sharing one
 * with a side would smooth the edge.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbisk {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Spans waiting to be cut while a cap is filled: the halving goes log2(outline) deep, pushing two
// spans a level, so this holds any outline a 16-bit index can number.
constexpr std::size_t kMaxCapSpans = 64;

} // namespace

// Returns the new vertex's index. Indices are 16 bits wide, so a mesh has to stay within 65,536
// vertices.
std::uint16_t Mesh::AddVertex(const MeshVertex& v) {
    if (vertices_.empty()) {
        // The first vertex seeds both corners; growing from zero would pull the origin into the
        // bounds of a mesh that lies away from it.
        boundsMin_ = boundsMax_ = v.position;
    } else {
        boundsMin_ = {std::min(boundsMin_.x, v.position.x), std::min(boundsMin_.y, v.position.y),
                      std::min(boundsMin_.z, v.position.z)};
        boundsMax_ = {std::max(boundsMax_.x, v.position.x), std::max(boundsMax_.y, v.position.y),
                      std::max(boundsMax_.z, v.position.z)};
    }
    vertices_.push_back(v);
    return static_cast<std::uint16_t>(vertices_.size() - 1);
}

void Mesh::AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, Vec3 outward) {
    const Vec3 pa = vertices_[a].position, pb = vertices_[b].position, pc = vertices_[c].position;
    // The corners end up counter-clockwise seen from the outward side. For (0,0,0), (1,0,0),
    // (0,1,0) the cross product is (0,0,1); with outward (0,0,-1) the dot product is -1, so b and
    // c change places.
    if (Dot(Cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

void Mesh::AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, Vec3 outward) {
    // The quad is split along a-c, so the four corners must be given in order around its edge.
    AddTriangle(a, b, c, outward);
    AddTriangle(a, c, d, outward);
}

// `right` and `up` are half extents, reaching from the centre to the edges, so the face is twice
// as long as each.
void Mesh::AddFace(Vec3 center, Vec3 normal, Vec3 right, Vec3 up) {
    std::uint16_t i0 = AddVertex({center - right - up, normal, 0, 0});
    std::uint16_t i1 = AddVertex({center + right - up, normal, 1, 0});
    std::uint16_t i2 = AddVertex({center + right + up, normal, 1, 1});
    std::uint16_t i3 = AddVertex({center - right + up, normal, 0, 1});
    AddQuad(i0, i1, i2, i3, normal);
}

// No centre point: a quad across the polygon, then each span of the outline cut in half again and
// again, so that at most a few triangles meet in any vertex. A fan from the centre meets in one point,
// and a software rasteriser shades the pixels round that point once for every triangle of the fan.
void Mesh::AddConvexCap(const std::vector<std::uint16_t>& ring, Vec3 normal) {
    const std::size_t n = ring.size();
    if (n < 3) return;
    // The last span ends at n, one past the ring, which has to wrap to the first vertex to close
    // the outline.
    auto at = [&](std::size_t i) { return ring[i % n]; };
    if (n == 3) {
        AddTriangle(ring[0], ring[1], ring[2], normal);
        return;
    }
    // For n = 8 the cuts are 2, 4 and 6: two triangles fill the quad 0-2-4-6, and each of the four
    // spans left over adds one, which makes the n - 2 = 6 triangles a convex polygon needs.
    const std::size_t q1 = n / 4, q2 = n / 2, q3 = 3 * n / 4;
    AddTriangle(ring[0], ring[q1], ring[q2], normal);
    AddTriangle(ring[0], ring[q2], ring[q3], normal);
    struct Span {
        std::size_t first, last;
    };
    Span spans[kMaxCapSpans];
    std::size_t count = 0;
    for (const Span s : {Span{0, q1}, Span{q1, q2}, Span{q2, q3}, Span{q3, n}}) spans[count++] = s;
    while (count > 0) {
        const Span s = spans[--count];
        // A span of one step is an edge of the outline itself, with nothing left to fill.
        if (s.last - s.first < 2) continue;
        const std::size_t mid = (s.first + s.last) / 2;
        AddTriangle(at(s.first), at(mid), at(s.last), normal);
        // Both halves keep the middle vertex, so neighbouring triangles share whole edges and
        // leave no cracks.
        spans[count++] = {s.first, mid};
        spans[count++] = {mid, s.last};
    }
}

Mesh Mesh::Box(Vec3 size) {
    Mesh m;
    const Vec3 h = size * 0.5f;
    // Four vertices per face, 24 in all, keep the normals flat up to the edges.
    m.AddFace({h.x, 0, 0}, {1, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
    m.AddFace({-h.x, 0, 0}, {-1, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});
    m.AddFace({0, h.y, 0}, {0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z});
    m.AddFace({0, -h.y, 0}, {0, -1, 0}, {h.x, 0, 0}, {0, 0, -h.z});
    m.AddFace({0, 0, h.z}, {0, 0, 1}, {-h.x, 0, 0}, {0, h.y, 0});
    m.AddFace({0, 0, -h.z}, {0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0});
    return m;
}

Mesh Mesh::RoundedTile(Vec3 size, float cornerRadius, int cornerSegments) {
    const Vec3 h = size * 0.5f;
    // A radius above the shorter half side would push the corner centres past each other and fold
    // the outline.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(h.x, h.z));
    const int seg = std::max(cornerSegments, 1);
    // The outline of the cross-section, corner by corner, counter-clockwise
    // seen from above, with the outward normal of each point.
    struct OutlinePoint {
        float x, z, nx, nz;
    };
    std::vector<OutlinePoint> outline;
    // The centres go round in the same order as the angle below, one quadrant each starting at +x
    // +z; changing one order without the other would twist the outline.
    const float cx[4] = {h.x - r, -(h.x - r), -(h.x - r), h.x - r};
    const float cz[4] = {h.z - r, h.z - r, -(h.z - r), -(h.z - r)};
    // Both ends of each arc are included, so a corner has seg + 1 points, and the straight sides
    // are simply the gaps between one corner's last point and the next one's first.
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= seg; ++s) {
            // Corner 1 at step 2 of 4 gives 1.5 quarter turns, or 135 degrees.
            const float a =
                (static_cast<float>(corner) + static_cast<float>(s) / static_cast<float>(seg)) * kPi * 0.5f;
            const float nx = std::cos(a), nz = std::sin(a);
            outline.push_back({cx[corner] + nx * r, cz[corner] + nz * r, nx, nz});
        }

    Mesh m;
    const std::size_t n = outline.size();
    // Sides: one strip around the outline, smooth across each corner.
    const std::uint16_t sideBase = static_cast<std::uint16_t>(m.vertices_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const OutlinePoint& p = outline[i];
        const float u = static_cast<float>(i) / static_cast<float>(n);
        // Bottom and top go in as a pair, so outline point i has its bottom at sideBase + 2i and
        // its top right after it; the strip below relies on this.
        m.AddVertex({{p.x, -h.y, p.z}, {p.nx, 0, p.nz}, u, 0});
        m.AddVertex({{p.x, h.y, p.z}, {p.nx, 0, p.nz}, u, 1});
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const auto b0 = static_cast<std::uint16_t>(sideBase + 2 * i), t0 = static_cast<std::uint16_t>(b0 + 1);
        const auto b1 = static_cast<std::uint16_t>(sideBase + 2 * j), t1 = static_cast<std::uint16_t>(b1 + 1);
        // Two outline points can coincide when the radius fills a side; skip the empty quad.
        const Vec3 mid{(outline[i].nx + outline[j].nx) * 0.5f, 0, (outline[i].nz + outline[j].nz) * 0.5f};
        // A radius of zero also brings the points of each corner together, leaving only the four
        // sides.
        if (std::fabs(outline[i].x - outline[j].x) + std::fabs(outline[i].z - outline[j].z) < 1e-7f) continue;
        m.AddQuad(b0, b1, t1, t0, mid);
    }
    // Caps: flat, the outline without the points that coincide where the radius fills a side.
    std::vector<std::uint16_t> ring;
    for (float y : {h.y, -h.y}) {
        const Vec3 normal{0, y > 0 ? 1.0f : -1.0f, 0};
        ring.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const OutlinePoint& p = outline[i];
            const OutlinePoint& next = outline[(i + 1) % n];
            // Dropping a point that matches its successor keeps the last of each run. AddConvexCap
            // would otherwise make triangles with no area.
            if (std::fabs(p.x - next.x) + std::fabs(p.z - next.z) < 1e-7f) continue;
            // Texture coordinates are laid flat over the tile: x from -h.x to h.x becomes 0 to 1,
            // and z likewise.
            ring.push_back(m.AddVertex({{p.x, y, p.z}, normal, 0.5f + p.x / size.x, 0.5f + p.z / size.z}));
        }
        m.AddConvexCap(ring, normal);
    }
    return m;
}

Mesh Mesh::Quad(float width, float height) {
    Mesh m;
    // The face looks towards -Z, so a camera looking along +Z sees its front.
    m.AddFace({0, 0, 0}, {0, 0, -1}, {width * 0.5f, 0, 0}, {0, height * 0.5f, 0});
    return m;
}

Mesh Mesh::Disc(float radius, int segments) {
    Mesh m;
    const int seg = std::max(segments, 3);
    const Vec3 up{0, 1, 0};
    std::vector<std::uint16_t> ring;
    // Stops before the full turn, since the cap closes the ring itself and a repeated first point
    // would add an empty triangle.
    for (int i = 0; i < seg; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
        const float x = std::cos(a), z = std::sin(a);
        ring.push_back(m.AddVertex({{x * radius, 0, z * radius}, up, 0.5f + x * 0.5f, 0.5f + z * 0.5f}));
    }
    m.AddConvexCap(ring, up);
    return m;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    Mesh m;
    const int seg = std::max(segments, 3);
    const float hy = height * 0.5f;
    // Runs one step past the last side: the final pair repeats the first position with t = 1, so
    // the texture does not run backwards across the closing side.
    for (int i = 0; i <= seg; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(seg);
        const float a = 2.0f * kPi * t;
        const Vec3 n{std::cos(a), 0, std::sin(a)};
        m.AddVertex({{n.x * radius, -hy, n.z * radius}, n, t, 0});
        m.AddVertex({{n.x * radius, hy, n.z * radius}, n, t, 1});
    }
    for (int i = 0; i < seg; ++i) {
        const auto b0 = static_cast<std::uint16_t>(2 * i), t0 = static_cast<std::uint16_t>(b0 + 1);
        const auto b1 = static_cast<std::uint16_t>(b0 + 2), t1 = static_cast<std::uint16_t>(b0 + 3);
        // The angle halfway along the side gives its outward direction; with 4 segments, side 0
        // faces 45 degrees.
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(seg);
        m.AddQuad(b0, b1, t1, t0, {std::cos(a), 0, std::sin(a)});
    }
    std::vector<std::uint16_t> ring;
    // The side vertices carry radial normals, so each cap adds its own ring with a vertical one.
    for (float y : {hy, -hy}) {
        const Vec3 normal{0, y > 0 ? 1.0f : -1.0f, 0};
        ring.clear();
        for (int i = 0; i < seg; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(seg);
            const float x = std::cos(a), z = std::sin(a);
            ring.push_back(
                m.AddVertex({{x * radius, y, z * radius}, normal, 0.5f + x * 0.5f, 0.5f + z * 0.5f}));
        }
        m.AddConvexCap(ring, normal);
    }
    return m;
}

Mesh Mesh::Sphere(float radius, int rings, int segments) {
    Mesh m;
    // With at least two rings the first and last bands differ, so each pole gets its own
    // triangles.
    const int nr = std::max(rings, 2), ns = std::max(segments, 3);
    for (int r = 0; r <= nr; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(nr);
        const float polar = kPi * v;
        for (int s = 0; s <= ns; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(ns);
            const float az = 2.0f * kPi * u;
            // A unit vector that serves as both normal and direction; the minus sign starts the
            // rows at the bottom pole, so v grows upwards.
            const Vec3 n{std::sin(polar) * std::cos(az), -std::cos(polar), std::sin(polar) * std::sin(az)};
            m.AddVertex({n * radius, n, u, v});
        }
    }
    // Each row repeats its first position at the end for the texture seam. With 8 segments a row
    // has 9 vertices, so r = 1, s = 2 gives a = 11, b = 12, c = 21 and d = 20.
    const int row = ns + 1;
    for (int r = 0; r < nr; ++r)
        for (int s = 0; s < ns; ++s) {
            const auto a = static_cast<std::uint16_t>(r * row + s), b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + row + 1), d = static_cast<std::uint16_t>(a + row);
            // Only the direction of this sum matters to the winding test, so it is left
            // unnormalised.
            const Vec3 out =
                m.vertices_[a].normal + m.vertices_[b].normal + m.vertices_[c].normal + m.vertices_[d].normal;
            // The rows at the poles collapse to a point: keep only the real triangle.
            if (r == 0)
                m.AddTriangle(a, c, d, out);
            else if (r == nr - 1)
                m.AddTriangle(a, b, c, out);
            else
                m.AddQuad(a, b, c, d, out);
        }
    return m;
}

} // namespace orbisk
