#include "app/ConveyorBuilder.h"

#include "conveyor/Conveyor.h"
#include "conveyor/ConveyorManager.h"
#include "conveyor/ConveyorObject.h"
#include "conveyor/ConveyorObjectDestroyer.h"
#include "conveyor/ConveyorObjectSpawer.h"
#include "conveyor/ObjectDepot.h"
#include "conveyor/ObjectDepotManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/UvScroll.h"
#include "platform/scene/ObjectPool.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orbisk {

namespace {

// The look of the line: a dark belt with lighter chevrons, steel rails and drums, and a red cart.
constexpr Color kBelt{0.23f, 0.25f, 0.30f, 1};
constexpr Color kRail{0.62f, 0.66f, 0.72f, 1};
constexpr Color kDrum{0.45f, 0.48f, 0.54f, 1};
constexpr Color kLeg{0.30f, 0.32f, 0.38f, 1};
constexpr Color kCart{0.85f, 0.30f, 0.26f, 1};
constexpr Color kCartTrim{0.55f, 0.16f, 0.14f, 1};
constexpr Color kWheel{0.16f, 0.17f, 0.20f, 1};
constexpr Color kWood{0.72f, 0.50f, 0.28f, 1};
constexpr Color kWoodDark{0.50f, 0.32f, 0.16f, 1};
constexpr Color kSack{0.80f, 0.68f, 0.46f, 1};
constexpr Color kGold{1.00f, 0.80f, 0.22f, 1};
constexpr Color kGemCase{0.20f, 0.24f, 0.45f, 1};
constexpr Color kGem{0.35f, 0.95f, 0.90f, 1};

// Carts about at once: one drives off full while the next drives in.
constexpr std::size_t kCartsAbout = 2;

// Belt geometry: the surface is this thick under its top; the rails keep objects on it.
constexpr float kBeltThickness = 0.16f;
constexpr float kRailHeight = 0.14f;
constexpr float kRailWidth = 0.08f;
constexpr float kDrumRadius = 0.11f;
constexpr float kLegDrop = 1.2f;
// How high above the surface the belt's volume reaches: what rests on it is carried. It is
// shallow because the push sets the whole velocity, its fall included: an object inside hardly
// sinks, so a deep volume would hold falling objects in the air.
constexpr float kBeltVolumeHeight = 0.05f;
// One chevron of the surface per this many units of belt.
constexpr float kChevronLength = 0.45f;
// Texture units per second for one unit of the material's "_Speed", along the belt only.
constexpr float kPanScale = 0.05f;

// Every object is a box of this size for the solver, whatever it looks like. It slides easily,
// so what drops into a cart spreads over its floor instead of piling up at the way in.
constexpr Vec3 kObjectSize{0.42f, 0.42f, 0.42f};
constexpr float kObjectFriction = 0.3f;

// The cart: a floor, a low front wall (the camera looks over it), a low side where objects drop
// in, and a tall far side that stops what flies off a fast belt.
constexpr Vec3 kCartFloor{1.9f, 0.16f, 1.5f};
constexpr float kCartWall = 0.1f;
constexpr float kFrontWallHeight = 0.35f;
constexpr float kBackWallHeight = 0.9f;
constexpr float kNearSideHeight = 0.45f;
constexpr float kFarSideHeight = 1.4f;
constexpr Vec3 kCartVolume{1.7f, 0.9f, 1.3f};
constexpr float kWheelRadius = 0.2f;
// The most objects that can be in the cart's volume at once: along each axis, as many boxes as fit
// and one more cut by each face.
constexpr std::size_t BoxesAlong(float length, float box) {
    return static_cast<std::size_t>(length / box) + 2;
}
constexpr std::size_t kCartHolds = BoxesAlong(kCartVolume.x, kObjectSize.x) *
                                   BoxesAlong(kCartVolume.y, kObjectSize.y) *
                                   BoxesAlong(kCartVolume.z, kObjectSize.z);

constexpr std::uint32_t kConveyorMask = 1u << kConveyorLayer;

SceneObject& Part(Scene& scene, SceneObject& parent, const std::string& name, Vec3 localPos) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(localPos);
    return o;
}

// A scaled unit shape: a leaf, so the scale never reaches anything below it.
MeshRenderer& Shape(Scene& scene, SceneObject& parent, const char* name,
                    const std::shared_ptr<const Mesh>& mesh, Vec3 at, Vec3 size, Color color) {
    SceneObject& o = Part(scene, parent, name, at);
    o.GetTransform().SetLocalScale(size);
    return o.AddComponent<MeshRenderer>(mesh, color);
}

// A unit cylinder lying along local X or Z (it stands along Y).
MeshRenderer& Lying(Scene& scene, SceneObject& parent, const char* name,
                    const std::shared_ptr<const Mesh>& mesh, Vec3 at, float radius, float length, bool alongX,
                    Color color) {
    SceneObject& o = Part(scene, parent, name, at);
    o.GetTransform().SetLocalRotation(Quat::Euler(alongX ? Vec3{0, 0, 90} : Vec3{90, 0, 0}));
    o.GetTransform().SetLocalScale({radius * 2, length, radius * 2});
    return o.AddComponent<MeshRenderer>(mesh, color);
}

BoxCollider& Solid(SceneObject& o, Vec3 size, Vec3 center = {}) {
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.center = center;
    c.layer = kConveyorLayer;
    return c;
}

// A solid part of the cart that moves with it: a kinematic body, so what rests on it is dragged along.
void CartPart(Scene& scene, SceneObject& cart, const ConveyorMeshes& m, const char* name, Vec3 at, Vec3 size,
              Color color) {
    SceneObject& o = Part(scene, cart, name, at);
    Solid(o, size);
    auto& body = o.AddComponent<RigidBody>();
    body.isKinematic = true;
    body.collisionMask = kConveyorMask;
    Shape(scene, o, "mesh", m.box, {}, size, color);
}

void BuildBelt(Scene& scene, SceneObject& parent, const BeltDescription& d, const ConveyorMeshes& m,
               std::size_t index, ConveyorManager& manager) {
    const Vec3 along = d.target - d.start;
    const Vec3 flat{along.x, 0, along.z};
    const float length = Length(flat);
    const float yaw = length > 0 ? std::atan2(-flat.z, flat.x) * 180.0f / 3.14159265f : 0.0f;
    SceneObject& o = Part(scene, parent, "Belt " + std::to_string(index), (d.start + d.target) * 0.5f);
    o.GetTransform().SetRotation(Quat::Euler({0, yaw, 0}));
    SceneObject& start = Part(scene, o, "startPos", {});
    SceneObject& target = Part(scene, o, "targetPos", {});
    start.GetTransform().SetPosition(d.start);
    target.GetTransform().SetPosition(d.target);

    SceneObject& surface = Part(scene, o, "surface", {0, -kBeltThickness / 2, 0});
    Solid(surface, {length, kBeltThickness, d.width});
    SceneObject& surfaceMesh = Part(scene, surface, "mesh", {});
    surfaceMesh.GetTransform().SetLocalScale({length, kBeltThickness, d.width});
    auto& renderer = surfaceMesh.AddComponent<MeshRenderer>(m.box, kBelt);
    renderer.stripes = std::max(1.0f, std::round(length / kChevronLength));
    renderer.material.SetVector(Conveyor::kSpeedProperty, {d.pan.x, d.pan.y, 0, 0});
    auto& scroll = surfaceMesh.AddComponent<UvScroll>();
    scroll.renderer = &renderer;
    scroll.scale = {kPanScale, 0};

    for (float side : {-1.0f, 1.0f}) {
        const float z = side * (d.width + kRailWidth) / 2;
        SceneObject& rail =
            Part(scene, o, side < 0 ? "railFront" : "railBack", {0, kRailHeight / 2 - 0.06f, z});
        const Vec3 railSize{length, kRailHeight + 0.12f, kRailWidth};
        Solid(rail, railSize);
        Shape(scene, rail, "mesh", m.box, {}, railSize, kRail);
    }
    for (float end : {-0.5f, 0.5f}) {
        Lying(scene, o, "drum", m.cylinder, {end * length, -kBeltThickness / 2, 0}, kDrumRadius,
              d.width + 0.1f, false, kDrum);
        Shape(scene, o, "leg", m.box, {end * (length - 0.3f), -kBeltThickness - kLegDrop / 2, 0},
              {0.12f, kLegDrop, d.width * 0.7f}, kLeg);
    }

    auto& volume = o.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.layer = kConveyorLayer;
    volume.size = {length, kBeltVolumeHeight, d.width};
    volume.center = {0, kBeltVolumeHeight / 2, 0};
    auto& belt = o.AddComponent<Conveyor>();
    belt.startPos = &start;
    belt.targetPos = &target;
    belt.meshRenderer = &renderer;
    belt.speed = d.speed;
    manager.conveyors.emplace_back(&belt);
}

// An object of the line: a box body for the solver, dressed as what the board produces.
Template MakeObjectTemplate(ConveyorObjectKind kind, std::shared_ptr<const ConveyorMeshes> meshes) {
    return [kind, meshes = std::move(meshes)](Scene& scene, SceneObject* parent) -> SceneObject& {
        const ConveyorMeshes& m = *meshes;
        SceneObject& o = scene.CreateObject(std::string(ConveyorObjectKindName(kind)), parent);
        Solid(o, kObjectSize);
        auto& body = o.AddComponent<RigidBody>();
        body.collisionMask = kConveyorMask;
        body.friction = kObjectFriction;
        o.AddComponent<ConveyorObject>().rb = &body;
        const float s = kObjectSize.x;
        switch (kind) {
        case ConveyorObjectKind::crate:
            Shape(scene, o, "box", m.box, {}, kObjectSize, kWood);
            Shape(scene, o, "slatTop", m.box, {0, s * 0.5f, 0}, {s * 1.02f, 0.03f, s * 0.22f}, kWoodDark);
            Shape(scene, o, "slatFront", m.box, {0, 0, -s * 0.5f}, {s * 1.02f, s * 0.22f, 0.03f}, kWoodDark);
            break;
        case ConveyorObjectKind::coinSack:
            Shape(scene, o, "sack", m.sphere, {0, -s * 0.05f, 0}, {s * 1.05f, s * 0.9f, s * 1.05f}, kSack);
            Shape(scene, o, "knot", m.sphere, {0, s * 0.42f, 0}, {s * 0.3f, s * 0.25f, s * 0.3f}, kWoodDark);
            Lying(scene, o, "coin", m.cylinder, {0, 0, -s * 0.5f}, s * 0.22f, 0.04f, false, kGold);
            break;
        case ConveyorObjectKind::gemBox:
            Shape(scene, o, "case", m.box, {}, kObjectSize, kGemCase);
            Shape(scene, o, "trim", m.box, {0, s * 0.3f, 0}, {s * 1.04f, s * 0.12f, s * 1.04f}, kGold);
            SceneObject& gem = Part(scene, o, "gem", {0, s * 0.62f, 0});
            gem.GetTransform().SetLocalRotation(Quat::Euler({45, 45, 0}));
            gem.GetTransform().SetLocalScale({s * 0.32f, s * 0.32f, s * 0.32f});
            gem.AddComponent<MeshRenderer>(m.box, kGem);
            break;
        }
        return o;
    };
}

Template MakeDepotTemplate(int maxCount, std::shared_ptr<const ConveyorMeshes> meshes) {
    return [maxCount, meshes = std::move(meshes)](Scene& scene, SceneObject* parent) -> SceneObject& {
        const ConveyorMeshes& m = *meshes;
        SceneObject& cart = scene.CreateObject("ObjectDepot", parent);
        const Vec3 f = kCartFloor;
        CartPart(scene, cart, m, "floor", {0, -f.y / 2, 0}, f, kCart);
        CartPart(scene, cart, m, "front", {0, kFrontWallHeight / 2, -(f.z - kCartWall) / 2},
                 {f.x, kFrontWallHeight, kCartWall}, kCartTrim);
        CartPart(scene, cart, m, "back", {0, kBackWallHeight / 2, (f.z - kCartWall) / 2},
                 {f.x, kBackWallHeight, kCartWall}, kCart);
        CartPart(scene, cart, m, "left", {-(f.x - kCartWall) / 2, kNearSideHeight / 2, 0},
                 {kCartWall, kNearSideHeight, f.z}, kCartTrim);
        CartPart(scene, cart, m, "right", {(f.x - kCartWall) / 2, kFarSideHeight / 2, 0},
                 {kCartWall, kFarSideHeight, f.z}, kCart);
        for (float x : {-0.6f, 0.6f})
            for (float z : {-1.0f, 1.0f})
                Lying(scene, cart, "wheel", m.cylinder, {x, -f.y - kWheelRadius * 0.6f, z * (f.z / 2 - 0.1f)},
                      kWheelRadius, 0.12f, false, kWheel);
        auto& volume = cart.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.layer = kConveyorLayer;
        volume.size = kCartVolume;
        volume.center = {0, kCartVolume.y / 2, 0};
        cart.AddComponent<ObjectDepot>().maxCount = maxCount;
        // Its load rides as its children: what fell in on the way and what lands in it after, each
        // of which came into its volume, so never more than kCartHolds at once.
        cart.GetTransform().ReserveChildren(
            cart.GetTransform().ChildCount() +
            std::max(kCartHolds, static_cast<std::size_t>(std::max(maxCount, 0))));
        return cart;
    };
}

SceneObject& Place(Scene& scene, SceneObject& parent, const char* name, Vec3 world) {
    SceneObject& o = scene.CreateObject(name, &parent);
    o.GetTransform().SetPosition(world);
    return o;
}

} // namespace

ConveyorBand ConveyorBandOf(const ConveyorDescription& d) {
    ConveyorBand band{d.depotTarget.x - kCartFloor.x / 2, d.depotTarget.x + kCartFloor.x / 2,
                      d.depotTarget.z - kCartFloor.z / 2};
    auto reach = [&band](Vec3 at, float halfWidth) {
        band.minX = std::min(band.minX, at.x - halfWidth);
        band.maxX = std::max(band.maxX, at.x + halfWidth);
        band.minZ = std::min(band.minZ, at.z - halfWidth);
    };
    for (const BeltDescription& belt : d.belts) {
        reach(belt.start, belt.width / 2 + kRailWidth);
        reach(belt.target, belt.width / 2 + kRailWidth);
    }
    reach(d.spawnPoint, kObjectSize.x / 2);
    return band;
}

std::shared_ptr<const ConveyorMeshes> ConveyorMeshes::Make() {
    auto m = std::make_shared<ConveyorMeshes>();
    m->box = std::make_shared<Mesh>(Mesh::Box(Vec3::One()));
    m->cylinder = std::make_shared<Mesh>(Mesh::Cylinder(0.5f, 1.0f, 20));
    m->sphere = std::make_shared<Mesh>(Mesh::Sphere(0.5f, 10, 16));
    return m;
}

ConveyorObjectSpawer& BuildConveyors(Scene& scene, SceneObject& parent, const ConveyorDescription& d,
                                     const std::shared_ptr<const ConveyorMeshes>& meshes,
                                     ConveyorManager& manager, Tavel::Cref::CrefINT* unlockLevel) {
    SceneObject& root = scene.CreateObject("Conveyors", &parent);
    for (std::size_t i = 0; i < d.belts.size(); ++i) BuildBelt(scene, root, d.belts[i], *meshes, i, manager);

    auto& spawner = scene.CreateObject("ConveyorObjectSpawer", &root).AddComponent<ConveyorObjectSpawer>();
    spawner.spawnPoint = &Place(scene, root, "spawnPoint", d.spawnPoint);
    spawner.conveyorObjectSpawnList = d.spawnList;
    spawner.placementPointUnlockLevel = unlockLevel;
    spawner.spawnRate = d.spawnRate;
    spawner.maxLiveObjects = d.maxLiveObjects;
    for (ConveyorObjectKind kind : d.templates) {
        SceneObject& holder = scene.CreateObject("pool " + std::string(ConveyorObjectKindName(kind)), &root);
        auto& pool = holder.AddComponent<ObjectPool>();
        pool.prefab = MakeObjectTemplate(kind, meshes);
        // Any kind may be the one in use when the line holds its most.
        pool.Fill(static_cast<std::size_t>(d.maxLiveObjects));
        spawner.conveyorObjects.emplace_back(&pool);
    }

    SceneObject& destroyer = Place(scene, root, "ConveyorObjectDestroyer", d.destroyerAt);
    auto& volume = destroyer.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.layer = kConveyorLayer;
    volume.size = d.destroyerSize;
    destroyer.AddComponent<ConveyorObjectDestroyer>();

    auto& depots = scene.CreateObject("ObjectDepotManager", &root).AddComponent<ObjectDepotManager>();
    depots.start = &Place(scene, root, "depotStart", d.depotStart);
    depots.target = &Place(scene, root, "depotTarget", d.depotTarget);
    depots.exit = &Place(scene, root, "depotExit", d.depotExit);
    auto& carts = scene.CreateObject("pool ObjectDepot", &root).AddComponent<ObjectPool>();
    carts.prefab = MakeDepotTemplate(d.maxCount, meshes);
    carts.Fill(kCartsAbout);
    depots.objectDepot = &carts;
    depots.spawner = &spawner;

    manager.conveyorObjectSpawer = &spawner;
    manager.objectDepotManager = &depots;
    return spawner;
}

} // namespace orbisk
