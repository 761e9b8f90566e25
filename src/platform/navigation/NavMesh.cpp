/*
 * Bakes a walkable mesh from the flat tops of registered surfaces, cuts registered obstacles out
 * of it and moves agents over it with a Detour crowd. Registering a surface only marks the mesh
 * dirty; the next update, path query, warp or move request then bakes it through EnsureBaked.
 * Obstacle changes wait in queues that FlushRequests feeds to the tile cache, which rebuilds the
 * touched tiles. An agent's slot ties it to its place in the crowd, and Bake voids all slots
 * before it places the agents again. Each update handles obstacles first, then steps the crowd,
 * then copies the results back to the agents and their transforms.
 */
#include "platform/navigation/NavMesh.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>
#include "platform/Debug.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"

namespace {

// Maps a scene's address to its navigation. The entries are plain pointers that own nothing, so
// the NavMesh destructor has to take its own out.
std::map<const Scene*, NavMesh*>& Registry() {
    static std::map<const Scene*, NavMesh*> r;
    return r;
}

// Tiles are small and rebuilt rarely: they are kept as they are.
struct PlainCompressor : dtTileCacheCompressor {
    // Stored size equals raw size, so a buffer of the input's length is enough for the copy in
    // compress.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        // Checked before the copy, since memcpy would otherwise write past the end of the
        // destination.
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// The one polygon flag in use. FlagPolygons writes it, and both the query filter and the crowd's
// filter ask for it, so the three have to agree.
constexpr unsigned short kWalkFlag = 1;

// Every polygon gets a flag: a polygon without one is silently refused by every query.
struct FlagPolygons : dtTileCacheMeshProcess {
    // The tile cache calls this each time it builds a tile, so tiles rebuilt after an obstacle
    // change get their flags again too.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyAreas[i] = 0;
            polyFlags[i] = kWalkFlag;
        }
    }
};

// Passing false turns off Recast's logging and timers; Bake learns of failures from the return
// values instead.
struct QuietContext : rcContext {
    QuietContext() : rcContext(false) {}
};

// Rounds up to a power of two by filling every bit below the highest one, then adding one: 5
// becomes 4, fills to 7, gives 8. The decrement first keeps exact powers as they are, so 8 stays
// 8. Zero wraps around and comes back as 0.
unsigned NextPow2(unsigned v) {
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// Position of the highest set bit, which is the exact logarithm for a power of two: 64 gives 6.
// Both 0 and 1 give 0.
unsigned Log2(unsigned v) {
    unsigned r = 0;
    while (v >>= 1) ++r;
    return r;
}

// Sizes the tile cache and also caps the layers Bake adds per tile, so the two uses must stay the
// same number.
constexpr int kMaxLayersPerTile = 4;
// Longest polygon path and longest corner list a query can return; it also sizes the two buffers
// in Impl.
constexpr int kMaxPathPolys = 256;
// Tile rebuilds per update: obstacle changes show within a few frames without a long frame.
constexpr int kTileBuildsPerUpdate = 4;

}  // namespace

// Holds the registered objects, which it does not own, and the Detour objects, which it does. The
// Detour pointers are all null before the first bake, after a bake without surfaces and after a
// failed one, so callers test them before use.
struct NavMesh::Impl {
    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavMeshObstacle*> obstacles;
    // Obstacles still to be carved, worked off from the back. The pointers are raw, so Unregister
    // has to take an obstacle out before it goes away.
    std::vector<NavMeshObstacle*> pendingAdds;
    // Holds cache references rather than obstacles, because the obstacle may be gone by the time
    // the removal is sent.
    std::vector<dtObstacleRef> pendingRemoves;
    std::vector<NavMeshAgent*> agents;
    // Indexed by crowd slot, with null for a free one. It has maxAgents entries after a successful
    // bake and is empty otherwise.
    std::vector<NavMeshAgent*> bySlot;
    // Starts true so that the first use bakes, even when no surface has registered.
    bool dirty = true;
    bool baked = false;

    dtNavMesh* nav = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    // The cache keeps pointers to this allocator and the two helpers below, so they must live as
    // long as it does. The destructor calls Free before the members go, which keeps that order.
    dtTileCacheAlloc alloc;
    PlainCompressor compressor;
    FlagPolygons process;
    dtQueryFilter filter;
    // Lowest surface corner. Together with the ceiling it bounds the heights at which an obstacle
    // can get in a walker's way.
    float floorTop = 0;
    float ceiling = 0;

    // Reused by queries so a path costs no allocation.
    dtPolyRef path[kMaxPathPolys];
    // Three floats per corner. Both buffers are overwritten by each CalculatePath, so two calls on
    // one NavMesh must not run at the same time.
    float straight[kMaxPathPolys * 3];

    Impl() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }
    ~Impl() { Free(); }

    // The crowd and the query both point into the mesh, so they are freed before it. Detour's free
    // functions accept null, and each pointer is nulled afterwards, so this can run at any stage
    // of a bake and more than once.
    void Free() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeTileCache(cache);
        cache = nullptr;
        dtFreeNavMesh(nav);
        nav = nullptr;
    }

    // Sends queued obstacle changes to the cache until its request list is full.
    void FlushRequests(const NavMeshSettings& st);

    // Finds the closest mesh point inside a box around p. Returns false when there is no mesh or
    // nothing lies in the box.
    bool Nearest(const glm::vec3& p, const glm::vec3& halfExtents, dtPolyRef* ref, glm::vec3* nearest) const {
        if (!query) return false;
        float pt[3];
        const dtStatus s = query->findNearestPoly(&p.x, &halfExtents.x, &filter, ref, pt);
        // Detour reports success with a zero reference when the box holds no polygon, so the
        // status alone is not enough.
        if (dtStatusFailed(s) || !*ref) return false;
        if (nearest) *nearest = {pt[0], pt[1], pt[2]};
        return true;
    }
};

// The mesh starts dirty, so registering here only fills the lists; the bake waits for the first
// update or query.
NavMesh::NavMesh(Scene& scene, NavMeshSettings settings)
    : _scene(&scene), _settings(settings), _impl(std::make_unique<Impl>()) {
    // A second NavMesh for the same scene takes over the entry.
    Registry()[&scene] = this;
    // Pick up whatever was enabled before the navigation existed.
    for (NavMeshSurface* s : scene.FindObjectsOfType<NavMeshSurface>())
        if (s->isActiveAndEnabled()) Register(s);
    for (NavMeshObstacle* o : scene.FindObjectsOfType<NavMeshObstacle>())
        if (o->isActiveAndEnabled()) Register(o);
    for (NavMeshAgent* a : scene.FindObjectsOfType<NavMeshAgent>())
        if (a->isActiveAndEnabled()) Register(a);
}

// Agents and obstacles can outlive the navigation, so they are told they no longer belong to it.
// The Detour objects go with the Impl afterwards.
NavMesh::~NavMesh() {
    for (NavMeshAgent* a : _impl->agents) a->_slot = -1;
    for (NavMeshObstacle* o : _impl->obstacles) {
        o->_ref = 0;
        o->_registered = false;
    }
    auto& reg = Registry();
    auto it = reg.find(_scene);
    // The entry may by now belong to a newer NavMesh of the same scene, which has to stay
    // findable.
    if (it != reg.end() && it->second == this) reg.erase(it);
}

NavMesh* NavMesh::Of(const Scene& scene) {
    auto& reg = Registry();
    auto it = reg.find(&scene);
    return it == reg.end() ? nullptr : it->second;
}

// The hook captures this object's address, so it must not run once the NavMesh is destroyed.
std::uint64_t NavMesh::AttachTo(FrameDriver& driver, int order) {
    return driver.AddFrameHook([this](float dt, float) { Update(dt); }, order);
}

// Also true after a bake that had no surfaces or failed; it says that no bake is due, not that
// there is ground to walk on.
bool NavMesh::IsBaked() const { return _impl->baked && !_impl->dirty; }

void NavMesh::EnsureBaked() {
    if (_impl->dirty) Bake();
}

// --- baking --------------------------------------------------------------------------------

void NavMesh::Bake() {
    // Rebuilds everything from the registered lists: collect floor triangles, set up cache and
    // mesh, rasterise tile by tile, then carve obstacles and place agents. A failed setup step
    // logs, frees what was built and returns, and the next automatic attempt waits until a surface
    // comes or goes.
    const auto started = std::chrono::steady_clock::now();
    Impl& m = *_impl;
    // These slots index the crowd that is about to be freed. Left in place, WarpAgent would remove
    // whoever holds the same slot in the new crowd.
    for (NavMeshAgent* a : m.agents) a->_slot = -1;
    m.bySlot.clear();
    m.Free();
    // Queued removals and stored references belong to the old cache and mean nothing to the new
    // one. All obstacles are queued afresh near the end.
    m.pendingRemoves.clear();
    m.pendingAdds.clear();
    for (NavMeshObstacle* o : m.obstacles) o->_ref = 0;
    // Cleared before the agents are placed: WarpAgent calls EnsureBaked, which would otherwise
    // start this bake again from within.
    m.dirty = false;
    m.baked = true;
    if (m.surfaces.empty()) return;

    // The walkable triangles: the top face of every surface, wound upwards.
    std::vector<float> verts;
    std::vector<int> tris;
    glm::vec3 bmin(1e30f), bmax(-1e30f);
    for (NavMeshSurface* s : m.surfaces) {
        glm::vec3 c[4];
        s->TopCorners(c);
        // Index of this surface's first vertex. The two triangles share the edge from corner 0 to
        // corner 2, so the corners have to come in order around the face.
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& p : c) {
            // Recast gives a flat face one cell of height: half a cell down lands the mesh
            // on the floor itself, so walkers stand on it rather than a hand's breadth above.
            verts.insert(verts.end(), {p.x, p.y - _settings.cellHeight * 0.5f, p.z});
            bmin = glm::min(bmin, p);
            bmax = glm::max(bmax, p);
        }
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    const int ntris = static_cast<int>(tris.size() / 3);
    // One entry per triangle. All are marked walkable outright, with no slope test.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_WALKABLE_AREA);
    // Taken before the bounds are padded below, because FlushRequests compares obstacles with the
    // real floor heights.
    m.floorTop = bmin.y;
    m.ceiling = bmax.y + _settings.agentHeight;
    bmin.y -= 1.0f;
    bmax.y += _settings.agentHeight + 1.0f;

    const NavMeshSettings& st = _settings;
    const float cs = st.cellSize, ch = st.cellHeight;
    const int ts = st.tileSize;
    // Size in cells, rounded up, then in tiles, rounded up again. A floor 20 wide with cells of
    // 0.2 has 100 cells, and with 32 cells to a tile (100 + 31) / 32 gives 4 tiles.
    const int gw = static_cast<int>(std::ceil((bmax.x - bmin.x) / cs));
    const int gh = static_cast<int>(std::ceil((bmax.z - bmin.z) / cs));
    const int tw = (gw + ts - 1) / ts, th = (gh + ts - 1) / ts;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = 45.0f;
    // Recast counts in cells. Height and radius round up and climb rounds down, so rounding makes
    // the mesh stricter than asked. The defaults give a height of 20, a climb of 4 and a radius of
    // 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = ts;
    // Extra cells around each tile, so erosion and layer building at its edge see the neighbouring
    // floor. With a radius of 2 the border is 5, and a tile of 32 is rasterised as 42 by 42.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = ts + cfg.borderSize * 2;
    cfg.height = ts + cfg.borderSize * 2;

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, &bmin.x);
    tcp.cs = cs;
    tcp.ch = ch;
    tcp.width = ts;
    tcp.height = ts;
    tcp.walkableHeight = st.agentHeight;
    tcp.walkableRadius = st.agentRadius;
    tcp.walkableClimb = st.agentMaxClimb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    tcp.maxTiles = tw * th * kMaxLayersPerTile;
    tcp.maxObstacles = st.maxObstacles;
    m.cache = dtAllocTileCache();
    if (!m.cache || dtStatusFailed(m.cache->init(&tcp, &m.alloc, &m.compressor, &m.process))) {
        Debug::LogError("NavMesh: the tile cache could not be set up");
        m.Free();
        return;
    }

    // Tile and polygon numbers share 22 bits of a polygon reference. A grid of 4 by 4 tiles with 4
    // layers needs 64 tiles, so 6 bits, which leaves 16 for polygons. The cap of 14 leaves at
    // least 8.
    const unsigned tileBits = std::min(Log2(NextPow2(static_cast<unsigned>(tw * th * kMaxLayersPerTile))), 14u);
    const unsigned polyBits = 22 - tileBits;
    dtNavMeshParams np{};
    dtVcopy(np.orig, &bmin.x);
    np.tileWidth = static_cast<float>(ts) * cs;
    np.tileHeight = static_cast<float>(ts) * cs;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;
    m.nav = dtAllocNavMesh();
    m.query = dtAllocNavMeshQuery();
    if (!m.nav || dtStatusFailed(m.nav->init(&np)) || !m.query || dtStatusFailed(m.query->init(m.nav, 2048))) {
        Debug::LogError("NavMesh: the mesh could not be set up");
        m.Free();
        return;
    }

    QuietContext ctx;
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            rcConfig tc = cfg;
            // The tile's own square, widened by the border on each side. With the default settings
            // and an origin of 0, tile 1 covers 6.4 to 12.8 and is rasterised from 5.4 to 13.8.
            tc.bmin[0] = bmin.x + static_cast<float>(tx * ts) * cs - static_cast<float>(cfg.borderSize) * cs;
            tc.bmin[1] = bmin.y;
            tc.bmin[2] = bmin.z + static_cast<float>(ty * ts) * cs - static_cast<float>(cfg.borderSize) * cs;
            tc.bmax[0] = bmin.x + static_cast<float>((tx + 1) * ts) * cs + static_cast<float>(cfg.borderSize) * cs;
            tc.bmax[1] = bmax.y;
            tc.bmax[2] = bmin.z + static_cast<float>((ty + 1) * ts) * cs + static_cast<float>(cfg.borderSize) * cs;
            rcHeightfield* solid = rcAllocHeightfield();
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
            // Each step needs the one before it, and the chain stops at the first failure. Such a
            // tile adds no layers and stays a hole in the mesh, while the bake goes on.
            const bool ok = solid && chf && lset &&
                            rcCreateHeightfield(&ctx, *solid, tc.width, tc.height, tc.bmin, tc.bmax, cs, ch) &&
                            rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                                                 areas.data(), ntris, *solid, tc.walkableClimb) &&
                            rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *solid, *chf) &&
                            rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf) &&
                            rcBuildHeightfieldLayers(&ctx, *chf, tc.borderSize, tc.walkableHeight, *lset);
            if (ok) {
                for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
                    const rcHeightfieldLayer& layer = lset->layers[i];
                    dtTileCacheLayerHeader header{};
                    header.magic = DT_TILECACHE_MAGIC;
                    header.version = DT_TILECACHE_VERSION;
                    header.tx = tx;
                    header.ty = ty;
                    header.tlayer = i;
                    dtVcopy(header.bmin, layer.bmin);
                    dtVcopy(header.bmax, layer.bmax);
                    // The header stores these as single bytes, so tileSize has to stay at 255 or
                    // below.
                    header.width = static_cast<unsigned char>(layer.width);
                    header.height = static_cast<unsigned char>(layer.height);
                    header.minx = static_cast<unsigned char>(layer.minx);
                    header.maxx = static_cast<unsigned char>(layer.maxx);
                    header.miny = static_cast<unsigned char>(layer.miny);
                    header.maxy = static_cast<unsigned char>(layer.maxy);
                    header.hmin = static_cast<unsigned short>(layer.hmin);
                    header.hmax = static_cast<unsigned short>(layer.hmax);
                    unsigned char* data = nullptr;
                    int size = 0;
                    if (dtStatusFailed(dtBuildTileCacheLayer(&m.compressor, &header, layer.heights, layer.areas,
                                                             layer.cons, &data, &size)))
                        continue;
                    // With this flag the cache takes ownership of the buffer, but only when it
                    // accepts the tile. After a failure the buffer is still ours to free.
                    if (dtStatusFailed(m.cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                        dtFree(data);
                }
            }
            // Freed whether or not the chain above succeeded, since it may have stopped with some
            // of them allocated.
            rcFreeHeightfieldLayerSet(lset);
            rcFreeCompactHeightfield(chf);
            rcFreeHeightField(solid);
        }
    // No obstacle is in the cache yet, so this builds the bare floors; the carving below rebuilds
    // the tiles it touches.
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) m.cache->buildNavMeshTilesAt(tx, ty, m.nav);

    m.crowd = dtAllocCrowd();
    if (!m.crowd || !m.crowd->init(st.maxAgents, st.agentRadius * 2.0f, m.nav)) {
        Debug::LogError("NavMesh: the crowd could not be set up");
        m.Free();
        return;
    }
    // Few samples: a handful of walkers in open rooms need no finer avoidance.
    dtObstacleAvoidanceParams avoid = *m.crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    m.crowd->setObstacleAvoidanceParams(0, &avoid);
    // The crowd has filters of its own, apart from the one the path queries use. Agents here use
    // number 0.
    m.crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    m.bySlot.assign(static_cast<std::size_t>(st.maxAgents), nullptr);

    // Every registered obstacle is carved before the agents are placed, so none is put on ground
    // that is about to vanish.
    m.pendingAdds = m.obstacles;
    ApplyObstacleChanges();
    for (NavMeshAgent* a : m.agents) WarpAgent(a, a->transform().position());
    _lastBakeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// --- obstacles -----------------------------------------------------------------------------

void NavMesh::Impl::FlushRequests(const NavMeshSettings& st) {
    Impl& m = *this;
    // Removals go first, which lets the cache free obstacle places for the additions. An entry
    // leaves its queue only after the cache has taken it, so a full request list just ends the
    // work until the next call.
    while (!m.pendingRemoves.empty()) {
        const dtStatus s = m.cache->removeObstacle(m.pendingRemoves.back());
        if (dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) return;
        m.pendingRemoves.pop_back();
    }
    while (!m.pendingAdds.empty()) {
        NavMeshObstacle* o = m.pendingAdds.back();
        // Read when the request is sent, not when the obstacle registered, so a move made in
        // between still counts.
        NavMeshObstacle::Shape shape = o->WorldShape();
        const float top = shape.center.y + shape.halfExtents.y;
        const float bottom = shape.center.y - shape.halfExtents.y;
        // A floor, or something overhead, leaves the walk as it is.
        if (top <= m.floorTop + st.agentMaxClimb || bottom >= m.ceiling) {
            m.pendingAdds.pop_back();
            continue;
        }
        // The mesh was eroded by an agent's radius at its borders; obstacles are carved
        // later, so they take the radius themselves. Down to below the floor, so the box
        // surely covers the floor it stands on.
        const float low = std::min(bottom, m.floorTop) - 0.5f;
        glm::vec3 half = shape.halfExtents + glm::vec3(st.agentRadius, 0, st.agentRadius);
        half.y = (top - low) * 0.5f;
        glm::vec3 center = shape.center;
        center.y = (top + low) * 0.5f;
        dtObstacleRef ref = 0;
        const dtStatus s = m.cache->addBoxObstacle(&center.x, &half.x, shape.yawRadians, &ref);
        if (dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) return;
        m.pendingAdds.pop_back();
        // The request list had room, so this is a refusal that waiting would not cure. The
        // obstacle is dropped from the queue and its reference stays 0.
        if (dtStatusFailed(s)) {
            Debug::LogWarning(fmt::format("NavMesh: {0} is not carved (too many obstacles)", o->gameObject().name));
            continue;
        }
        o->_ref = ref;
    }
}

void NavMesh::ApplyObstacleChanges() {
    Impl& m = *_impl;
    if (!m.cache) return;
    // Bounded: every round either sends requests or rebuilds a tile.
    for (int guard = 0; guard < 100000; ++guard) {
        // Repeated each round because the cache's request list can be shorter than the queues; the
        // update below drains it and makes room.
        m.FlushRequests(_settings);
        bool upToDate = false;
        m.cache->update(0, m.nav, &upToDate);
        if (upToDate && m.pendingAdds.empty() && m.pendingRemoves.empty()) return;
    }
}

void NavMesh::Register(NavMeshSurface* surface) {
    if (std::find(_impl->surfaces.begin(), _impl->surfaces.end(), surface) != _impl->surfaces.end()) return;
    _impl->surfaces.push_back(surface);
    // Only marks the mesh, so enabling many floors in one frame costs a single bake.
    _impl->dirty = true;
}

void NavMesh::Unregister(NavMeshSurface* surface) {
    if (std::erase(_impl->surfaces, surface) > 0) _impl->dirty = true;
}

void NavMesh::Register(NavMeshObstacle* obstacle) {
    Impl& m = *_impl;
    if (obstacle->_registered) return;
    obstacle->_registered = true;
    obstacle->_ref = 0;
    m.obstacles.push_back(obstacle);
    // Without a cache there is nothing to queue for: the next bake takes every obstacle from the
    // list above.
    if (m.cache) m.pendingAdds.push_back(obstacle);
}

void NavMesh::Unregister(NavMeshObstacle* obstacle) {
    Impl& m = *_impl;
    if (!obstacle->_registered) return;
    obstacle->_registered = false;
    std::erase(m.obstacles, obstacle);
    // An obstacle still waiting to be added has not reached the cache, so dropping it from the
    // queue is enough. Otherwise its reference, if it has one, is queued for removal.
    if (std::erase(m.pendingAdds, obstacle) == 0 && obstacle->_ref && m.cache)
        m.pendingRemoves.push_back(obstacle->_ref);
    obstacle->_ref = 0;
}

int NavMesh::ObstacleCount() const {
    int n = 0;
    // Counts obstacles accepted by the cache. Those still queued, refused, or skipped as floor or
    // overhead have no reference.
    for (const NavMeshObstacle* o : _impl->obstacles)
        if (o->_ref) ++n;
    return n;
}

// --- agents --------------------------------------------------------------------------------

void NavMesh::Register(NavMeshAgent* agent) {
    Impl& m = *_impl;
    if (std::find(m.agents.begin(), m.agents.end(), agent) == m.agents.end()) m.agents.push_back(agent);
    // With a bake due the agent is only listed, since Bake places everyone. Warping now would
    // force that bake during registration.
    if (!m.dirty && m.crowd) WarpAgent(agent, agent->transform().position());
}

void NavMesh::Unregister(NavMeshAgent* agent) {
    Impl& m = *_impl;
    std::erase(m.agents, agent);
    // The crowd and bySlot have to change together, or Update would go on writing to an agent that
    // has left.
    if (agent->_slot >= 0 && m.crowd) {
        m.crowd->removeAgent(agent->_slot);
        m.bySlot[static_cast<std::size_t>(agent->_slot)] = nullptr;
    }
    agent->_slot = -1;
}

int NavMesh::AgentCount() const {
    // Counts agents that hold a place in the crowd, which can be fewer than those registered.
    int n = 0;
    for (const NavMeshAgent* a : _impl->bySlot)
        if (a) ++n;
    return n;
}

// Puts the agent on the mesh point nearest to the position by removing it from the crowd and
// adding it anew. That drops its move target, so a caller that wants the walk to go on must
// request it again.
bool NavMesh::WarpAgent(NavMeshAgent* agent, const glm::vec3& position) {
    EnsureBaked();
    Impl& m = *_impl;
    if (!m.crowd) return false;
    dtPolyRef ref = 0;
    glm::vec3 at;
    const float reach = std::max(2.0f, _settings.agentHeight);
    // Searched before the old slot is given up, so a position too far from the mesh leaves the
    // agent as it was.
    if (!m.Nearest(position, glm::vec3(reach), &ref, &at)) return false;
    if (agent->_slot >= 0) {
        m.crowd->removeAgent(agent->_slot);
        m.bySlot[static_cast<std::size_t>(agent->_slot)] = nullptr;
        agent->_slot = -1;
    }
    dtCrowdAgentParams p{};
    p.radius = agent->radius;
    p.height = _settings.agentHeight;
    p.maxAcceleration = agent->acceleration;
    p.maxSpeed = agent->speed;
    // Ranges grow with the agent: a radius of 0.4 watches neighbours within 4.8 and looks up to 12
    // ahead for shortcuts.
    p.collisionQueryRange = agent->radius * 12.0f;
    p.pathOptimizationRange = agent->radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = agent;
    const int slot = m.crowd->addAgent(&at.x, &p);
    // The agent has already left its old slot here, so it stays out of the crowd until a later
    // warp or move request finds room.
    if (slot < 0) {
        Debug::LogWarning(fmt::format("NavMesh: no room in the crowd for {0}", agent->gameObject().name));
        return false;
    }
    agent->_slot = slot;
    // Remembers what the crowd was told, so that Update can notice when these fields change.
    agent->_appliedSpeed = agent->speed;
    agent->_appliedAcceleration = agent->acceleration;
    agent->_appliedRadius = agent->radius;
    m.bySlot[static_cast<std::size_t>(slot)] = agent;
    agent->transform().SetPosition(at);
    return true;
}

// True means the crowd accepted the request, not that a way exists; the path is worked out during
// later updates.
bool NavMesh::RequestMove(NavMeshAgent* agent, const glm::vec3& target) {
    EnsureBaked();
    Impl& m = *_impl;
    if (!m.crowd) return false;
    // An agent that found no ground or no room earlier gets another try from where it stands now.
    if (agent->_slot < 0 && !WarpAgent(agent, agent->transform().position())) return false;
    dtPolyRef ref = 0;
    glm::vec3 at;
    if (!m.Nearest(target, glm::vec3(2.0f, _settings.agentHeight, 2.0f), &ref, &at)) return false;
    return m.crowd->requestMoveTarget(agent->_slot, ref, &at.x);
}

void NavMesh::ResetMove(NavMeshAgent* agent) {
    if (agent->_slot >= 0 && _impl->crowd) _impl->crowd->resetMoveTarget(agent->_slot);
}

// --- the frame -----------------------------------------------------------------------------

void NavMesh::Update(float dt) {
    EnsureBaked();
    Impl& m = *_impl;
    if (!m.crowd) return;
    // Sends what fits into the request list; the rest stays queued for the next update.
    if (!m.pendingAdds.empty() || !m.pendingRemoves.empty()) m.FlushRequests(_settings);
    for (int i = 0; i < kTileBuildsPerUpdate; ++i) {
        bool upToDate = true;
        m.cache->update(dt, m.nav, &upToDate);
        if (upToDate) break;
    }
    // A paused game still gets its obstacle changes, but nobody moves and no agent field is
    // touched.
    if (dt <= 0) return;

    for (NavMeshAgent* a : m.bySlot) {
        if (!a) continue;
        // The crowd works on its own copy of these values, so changes are passed on before it
        // steps, and only when something differs.
        if (a->_appliedSpeed != a->speed || a->_appliedAcceleration != a->acceleration ||
            a->_appliedRadius != a->radius) {
            dtCrowdAgentParams p = m.crowd->getAgent(a->_slot)->params;
            p.maxSpeed = a->speed;
            p.maxAcceleration = a->acceleration;
            p.radius = a->radius;
            m.crowd->updateAgentParameters(a->_slot, &p);
            a->_appliedSpeed = a->speed;
            a->_appliedAcceleration = a->acceleration;
            a->_appliedRadius = a->radius;
        }
    }
    m.crowd->update(dt, nullptr);

    // Goes by index because WarpAgent below can change entries of bySlot during the loop; its size
    // stays the same.
    for (std::size_t slot = 0; slot < m.bySlot.size(); ++slot) {
        NavMeshAgent* a = m.bySlot[slot];
        if (!a) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(static_cast<int>(slot));
        if (!ag || !ag->active) continue;
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // Its ground was carved away under it (a building appeared on it): back onto the
            // nearest walkable point, keeping where it was going.
            const bool had = a->_hasPath;
            const glm::vec3 to = a->_destination;
            // The new request has to follow the warp, which rejoins the crowd without a target.
            if (WarpAgent(a, a->transform().position()) && had) RequestMove(a, to);
            continue;
        }
        const glm::vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
        a->_velocity = {ag->vel[0], ag->vel[1], ag->vel[2]};
        a->_pending = ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                      ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                      ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        a->_partial = ag->partial;
        a->_corners.clear();
        for (int i = 0; i < ag->ncorners; ++i)
            a->_corners.emplace_back(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        // The crowd keeps only the next few corners. When the last of them is not the end of the
        // way, the target is added so that the list still reaches the destination.
        if (ag->ncorners > 0 && !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            const float* t = ag->corridor.getTarget();
            a->_corners.emplace_back(t[0], t[1], t[2]);
        }
        Transform& tr = a->transform();
        tr.SetPosition(pos);
        if (a->_hasPath && !a->_isStopped) {
            if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                a->_hasPath = false;
                a->_corners.clear();
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                       a->remainingDistance() <= std::max(a->stoppingDistance, 0.1f)) {
                m.crowd->resetMoveTarget(static_cast<int>(slot));
                a->_hasPath = false;
                a->_corners.clear();
            }
        }
        const glm::vec3 flat(a->_velocity.x, 0, a->_velocity.z);
        // Height is left out so agents stay upright on steps. Below this speed the direction is
        // mostly noise, and normalising a zero vector would give no usable direction.
        if (a->updateRotation && glm::length(flat) > 0.05f) {
            const glm::quat want = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0));
            const glm::quat cur = tr.rotation();
            const float angle = glm::degrees(glm::angle(want * glm::inverse(cur)));
            const float maxTurn = a->angularSpeed * dt;
            // Turns by at most angularSpeed degrees per second. At 120 and a step of 0.1 the limit
            // is 12 degrees, so a turn of 90 goes 12 / 90 of the way. The small-angle test keeps
            // the division away from zero.
            tr.SetRotation(angle <= maxTurn || angle < 1e-3f ? want : glm::slerp(cur, want, maxTurn / angle));
        }
    }
}

// --- queries -------------------------------------------------------------------------------

NavMeshPathStatus NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) {
    // Cleared before anything can fail, so an Invalid result comes with an empty list.
    corners.clear();
    EnsureBaked();
    Impl& m = *_impl;
    if (!m.query) return NavMeshPathStatus::Invalid;
    const glm::vec3 ext(2.0f, _settings.agentHeight, 2.0f);
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (!m.Nearest(from, ext, &startRef, &start) || !m.Nearest(to, ext, &endRef, &end))
        return NavMeshPathStatus::Invalid;
    int npath = 0;
    const dtStatus s = m.query->findPath(startRef, endRef, &start.x, &end.x, &m.filter, m.path, &npath, kMaxPathPolys);
    if (dtStatusFailed(s) || npath == 0) return NavMeshPathStatus::Invalid;
    // Detour ends at the reachable polygon closest to the goal when no way leads there, so a last
    // polygon other than the goal's also means a partial path.
    const bool partial = dtStatusDetail(s, DT_PARTIAL_RESULT) || m.path[npath - 1] != endRef;
    if (partial) {
        float closest[3];
        // The goal lies outside the last polygon reached, so the end is pulled onto it before the
        // corners are computed.
        if (dtStatusSucceed(m.query->closestPointOnPoly(m.path[npath - 1], &end.x, closest, nullptr)))
            end = {closest[0], closest[1], closest[2]};
    }
    int nstraight = 0;
    m.query->findStraightPath(&start.x, &end.x, m.path, npath, m.straight, nullptr, nullptr, &nstraight, kMaxPathPolys);
    // The first point is the start itself, which the caller already has.
    for (int i = 1; i < nstraight; ++i)
        corners.emplace_back(m.straight[i * 3], m.straight[i * 3 + 1], m.straight[i * 3 + 2]);
    return partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3* hit) {
    EnsureBaked();
    dtPolyRef ref = 0;
    glm::vec3 at;
    if (!_impl->Nearest(point, glm::vec3(maxDistance), &ref, &at)) return false;
    // The search covers a box, whose corners lie beyond maxDistance. With 2, a point 1.9 away in
    // both x and z is inside the box but about 2.69 away, so it is refused.
    if (glm::length(at - point) > maxDistance) return false;
    if (hit) *hit = at;
    return true;
}

void NavMesh::DebugEdges(std::vector<glm::vec3>& segments) const {
    segments.clear();
    const dtNavMesh* nav = _impl->nav;
    if (!nav) return;
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        // Unused tile places have no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            // The modulo closes the outline: with 4 vertices the last edge runs from 3 back to 0.
            // An edge shared by two polygons is listed once for each.
            for (int j = 0; j < poly.vertCount; ++j) {
                const float* a = &tile->verts[poly.verts[j] * 3];
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                segments.emplace_back(a[0], a[1], a[2]);
                segments.emplace_back(b[0], b[1], b[2]);
            }
        }
    }
}

// Sums over the tiles as they are now, so the number changes as obstacles are carved or removed;
// it is 0 without a mesh.
int NavMesh::PolygonCount() const {
    const dtNavMesh* nav = _impl->nav;
    if (!nav) return 0;
    int n = 0;
    for (int i = 0; i < nav->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = nav->getTile(i); tile && tile->header) n += tile->header->polyCount;
    return n;
}
