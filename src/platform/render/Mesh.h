#pragma once
// Triangle geometry kept on the CPU: the shapes the game is built from.
//
// Pieces are chunky rounded tiles, the board is boxes and discs, effects are
// quads; the makers below build them with normals and texture coordinates.
// A mesh is made once (when a level is built) and shared between the
// renderers that show it, through a shared_ptr: the GPU copy lives as long
// as someone still draws the mesh.
//
// Front faces wind clockwise as seen from outside (with the world's +X
// right, +Y up and +Z away from the viewer): for a front triangle a, b, c,
// Cross(b - a, c - a) points out of the surface. The makers check that for
// every triangle they add, so no face can end up culled by mistake.

#include "platform/math/Vec3.h"

#include <cstdint>
#include <vector>

namespace orbisk {

/// One corner of a triangle: where it is, which way it faces, where it samples a texture.
struct MeshVertex {
    Vec3 position;
    Vec3 normal{0, 1, 0};
    float u = 0, v = 0;
};

/// Indexed triangle geometry with the shape makers the game uses.
class Mesh {
public:
    /// An axis-aligned box of `size`, centred on the origin.
    static Mesh Box(Vec3 size);
    /// A box whose four vertical (Y) edges are rounded with `cornerRadius`: a game piece.
    static Mesh RoundedTile(Vec3 size, float cornerRadius, int cornerSegments = 6);
    /// A `width` x `height` rectangle in the XY plane, facing -Z (towards a camera looking along +Z).
    static Mesh Quad(float width, float height);
    /// A flat disc in the XZ plane, facing +Y.
    static Mesh Disc(float radius, int segments = 32);
    /// A closed cylinder along Y, centred on the origin.
    static Mesh Cylinder(float radius, float height, int segments = 32);
    /// A UV sphere centred on the origin.
    static Mesh Sphere(float radius, int rings = 12, int segments = 24);

    /// The vertices, indexed by Indices().
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    /// Three indices per triangle.
    const std::vector<std::uint16_t>& Indices() const { return indices_; }
    /// Number of triangles.
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    /// Smallest corner of the axis-aligned bounds.
    Vec3 BoundsMin() const { return boundsMin_; }
    /// Largest corner of the axis-aligned bounds.
    Vec3 BoundsMax() const { return boundsMax_; }

    /// Adds a vertex; returns its index.
    std::uint16_t AddVertex(const MeshVertex& v);
    /// Adds a triangle, ordering it so that it faces along `outward`.
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, Vec3 outward);
    /// Adds the quad a-b-c-d (a convex loop, either direction) facing along `outward`.
    void AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, Vec3 outward);

private:
    void AddFace(Vec3 center, Vec3 normal, Vec3 right, Vec3 up);
    // Fills the convex polygon whose vertices `ring` lists in order round it, facing along `normal`.
    void AddConvexCap(const std::vector<std::uint16_t>& ring, Vec3 normal);

    std::vector<MeshVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    Vec3 boundsMin_;
    Vec3 boundsMax_;
};

} // namespace orbisk
