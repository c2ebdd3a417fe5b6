// Smooth vertex normals and the shade ramp coordinate.
#include "tools/content/scenes/baked_light.h"

#include <unordered_map>
#include <vector>

void MapByLight(MESH* mesh, size_t first, VEC3 light, float wrap, VEC3 vAxis) {
    // Vertices of earlier triangles are copied, so their mapping stays.
    std::vector<bool> earlier(mesh->vertices.size(), false);
    for (size_t t = 0; t < first; ++t)
        for (uint32_t v : mesh->triangles[t].v) earlier[v] = true;
    std::unordered_map<uint32_t, uint32_t> copies;
    for (size_t t = first; t < mesh->triangles.size(); ++t)
        for (uint32_t& v : mesh->triangles[t].v)
            if (v < earlier.size() && earlier[v]) {
                // emplace succeeds only the first time a shared vertex is met, so every new
                // triangle that uses it points at the same copy and the surface stays joined.
                auto found = copies.emplace(v, (uint32_t)mesh->vertices.size());
                if (found.second) mesh->vertices.push_back(mesh->vertices[v]);
                v = found.first->second;
            }
    // Sized after the copies are added, so their indices fit; only triangles from first on add to
    // these sums.
    std::vector<VEC3> normals(mesh->vertices.size());
    for (size_t t = first; t < mesh->triangles.size(); ++t) {
        VEC3 n = mesh->AreaNormal(t);  // weighted by area
        for (uint32_t v : mesh->triangles[t].v) normals[v] += n;
    }
    VEC3 l = Normalise(light);
    std::vector<bool> done(mesh->vertices.size(), false);
    for (size_t t = first; t < mesh->triangles.size(); ++t)
        for (uint32_t v : mesh->triangles[t].v) {
            // Each vertex is mapped once, however many triangles share it.
            if (done[v]) continue;
            done[v] = true;
            float lambert = Dot(Normalise(normals[v]), l);
            // With wrap 0.3, a vertex facing straight at the light gets u = 1, one edge-on gets
            // 0.3 / 1.3 ≈ 0.23, and anything at or past -0.3 gets 0.
            float u = Clamp((lambert + wrap) / (1 + wrap), 0.0f, 1.0f);
            // Kept off the texture's edges, where sampling wraps round.
            mesh->vertices[v].uv = {0.02f + 0.96f * u, Dot(mesh->vertices[v].position, vAxis)};
        }
}
