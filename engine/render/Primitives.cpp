/*
 * Builds the built-in meshes as vertex and index lists and translates primitives to and from their
 * names. makePrimitive() stores the segment count in kSegments, runs one builder and finishes with
 * orientTrianglesToNormals(), so the builders must set outward normals while corner order can be
 * settled at the end. The round builders read kSegments and therefore run only after it is set.
 * The shared helpers append to a mesh and offset their indices by the vertices already in it,
 * which lets a side and its caps, or the three parts of a capsule, go into one mesh.
 */
#include "Primitives.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <string>

namespace engine {
namespace {

// Segments around the Y axis of the surface being built (rings pole to pole on a sphere: half as many).
thread_local int kSegments = 32;

// The corners must follow the quad's edge, because it is split along the diagonal from a to c: 0,
// 1, 2, 3 becomes 0, 1, 2 and 0, 2, 3.
void addQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Faces share no vertices, since a corner needs a different normal on each of its three faces: 24
// vertices and 36 indices.
MeshData cube() {
    MeshData m;
    // Each face: normal, and two in-plane axes u (right in the texture) and v (up in the texture).
    struct Face {
        glm::vec3 n, u, v;
    };
    // In each row u x v equals -n, so all six faces wind the same way relative to their normals.
    // Keep that when changing an axis.
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        auto base = static_cast<uint32_t>(m.vertices.size());
        const glm::vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (glm::vec2 c : corners)
            m.vertices.push_back({f.n * 0.5f + f.u * (c.x - 0.5f) + f.v * (c.y - 0.5f), f.n, c});
        addQuad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

// A ring-and-segment surface of revolution about Y. profile(t) gives (radius, y, normal radial, normal y)
// for t from 0 (bottom) to 1 (top).
template <class Profile> void addRevolution(MeshData& m, int steps, Profile profile, float vFrom, float vTo) {
    // Taken before anything is appended, so that the indices below point at this surface and not
    // at parts added earlier.
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        glm::vec4 p = profile(t);
        // The last column repeats the place of the first with u = 1 instead of 0. Sharing the
        // vertices would squeeze the whole texture backwards into the last segment.
        for (int s = 0; s <= kSegments; ++s) {
            float u = float(s) / float(kSegments);
            float angle = u * glm::two_pi<float>();
            glm::vec3 radial(std::sin(angle), 0.0f, std::cos(angle));
            // The profile must not return a zero z and w together, as a zero vector cannot be
            // normalized. At a sphere's poles w is -1 or 1, so the normal stays defined.
            glm::vec3 normal = glm::normalize(radial * p.z + glm::vec3(0, p.w, 0));
            m.vertices.push_back(
                {radial * p.x + glm::vec3(0, p.y, 0), normal, {u, vFrom + (vTo - vFrom) * t}});
        }
    }
    const uint32_t row = kSegments + 1;
    for (int i = 0; i < steps; ++i)
        for (int s = 0; s < kSegments; ++s) {
            // With 32 segments a row has 33 vertices, so for i = 1, s = 0 the corners are a = 33,
            // b = 34, c = 67, d = 66 above base.
            uint32_t a = base + i * row + s, b = a + 1, c = a + row + 1, d = a + row;
            // Skip the degenerate half of quads that touch a pole.
            float r0 = profile(float(i) / steps).x, r1 = profile(float(i + 1) / steps).x;
            // The radius at the bottom pole is the sine of a rounded pi, tiny but not exactly
            // zero, hence the threshold.
            if (r0 > 1e-6f) m.indices.insert(m.indices.end(), {a, b, c});
            if (r1 > 1e-6f) m.indices.insert(m.indices.end(), {a, c, d});
        }
}

// The rim gets its own vertices because its normals point along Y, not outwards as on the side.
// Both caps list their triangles in the same order whatever ny is, so one of them relies on the
// final orientation step.
void addCap(MeshData& m, float y, float radius, float ny) {
    auto center = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= kSegments; ++s) {
        float angle = float(s) / float(kSegments) * glm::two_pi<float>();
        glm::vec3 radial(std::sin(angle), 0.0f, std::cos(angle));
        m.vertices.push_back({radial * radius + glm::vec3(0, y, 0),
                              {0, ny, 0},
                              {0.5f + radial.x * 0.5f, 0.5f + radial.z * 0.5f}});
    }
    for (int s = 0; s < kSegments; ++s)
        m.indices.insert(m.indices.end(), {center, center + 1 + s, center + 2 + s});
}

// On a unit circle the point is also its normal, so r and y serve twice; only the position is
// scaled and shifted. For t = 0.5 the result is the equator: r = 1, y = 0.
glm::vec4 spherePoint(float t, float radius, float yOffset) {
    float polar = (1.0f - t) * glm::pi<float>(); // pi at the bottom, 0 at the top
    float r = std::sin(polar), y = std::cos(polar);
    return {r * radius, y * radius + yOffset, r, y};
}

MeshData sphere() {
    MeshData m;
    addRevolution(
        m, kSegments / 2, [](float t) { return spherePoint(t, 0.5f, 0.0f); }, 0.0f, 1.0f);
    return m;
}

MeshData cylinder() {
    MeshData m;
    // One step is enough, as the side is straight between y = -1 and y = 1.
    addRevolution(
        m, 1, [](float t) { return glm::vec4(0.5f, -1.0f + 2.0f * t, 1.0f, 0.0f); }, 0.0f, 1.0f);
    addCap(m, 1.0f, 0.5f, 1.0f);
    addCap(m, -1.0f, 0.5f, -1.0f);
    return m;
}

MeshData capsule() {
    MeshData m;
    // Needs kSegments to be at least 4: zero steps would divide by zero in addRevolution().
    const int half = kSegments / 4;
    // Bottom hemisphere (t in 0..0.5 of a sphere centred at y = -0.5), side, top hemisphere.
    addRevolution(
        m, half, [](float t) { return spherePoint(t * 0.5f, 0.5f, -0.5f); }, 0.0f, 0.25f);
    addRevolution(
        m, 1, [](float t) { return glm::vec4(0.5f, -0.5f + t, 1.0f, 0.0f); }, 0.25f, 0.75f);
    addRevolution(
        m, half, [](float t) { return spherePoint(0.5f + t * 0.5f, 0.5f, 0.5f); }, 0.75f, 1.0f);
    return m;
}

MeshData plane() {
    MeshData m;
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            glm::vec2 uv(float(x) / cells, float(z) / cells);
            m.vertices.push_back({{uv.x * 10.0f - 5.0f, 0.0f, uv.y * 10.0f - 5.0f}, {0, 1, 0}, uv});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Rows are 11 vertices apart, so the first cell uses 0, 1, 12 and 11.
            uint32_t a = z * (cells + 1) + x;
            addQuad(m, a, a + 1, a + cells + 2, a + cells + 1);
        }
    return m;
}

MeshData quad() {
    MeshData m;
    const glm::vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (glm::vec2 c : corners)
        m.vertices.push_back({{c.x - 0.5f, c.y - 0.5f, 0.0f}, {0, 0, -1}, c});
    addQuad(m, 0, 1, 2, 3);
    return m;
}

} // namespace

std::optional<Primitive> primitiveFromName(std::string_view name) {
    std::string lower(name);
    // std::tolower is undefined for negative values, which a plain char may hold; hence the cast
    // to unsigned char.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Compares with primitiveName() so that the spellings exist once. A new primitive must be
    // added to this list to be found.
    for (Primitive p : {Primitive::Cube, Primitive::Sphere, Primitive::Cylinder, Primitive::Capsule,
                        Primitive::Plane, Primitive::Quad})
        if (primitiveName(p) == lower) return p;
    return std::nullopt;
}

std::string_view primitiveName(Primitive primitive) {
    switch (primitive) {
    case Primitive::Cube:
        return "cube";
    case Primitive::Sphere:
        return "sphere";
    case Primitive::Cylinder:
        return "cylinder";
    case Primitive::Capsule:
        return "capsule";
    case Primitive::Plane:
        return "plane";
    case Primitive::Quad:
        return "quad";
    }
    return "cube";
}

MeshData makePrimitive(Primitive primitive, int segments) {
    // 30 becomes 28, and 3 becomes 0 and then 4. The multiple of 4 lets a sphere halve the count
    // and a capsule quarter it without a remainder. Being thread-local, the value does not disturb
    // meshes built on other threads.
    kSegments = std::max(4, segments - segments % 4);
    MeshData m;
    switch (primitive) {
    case Primitive::Cube:
        m = cube();
        break;
    case Primitive::Sphere:
        m = sphere();
        break;
    case Primitive::Cylinder:
        m = cylinder();
        break;
    case Primitive::Capsule:
        m = capsule();
        break;
    case Primitive::Plane:
        m = plane();
        break;
    case Primitive::Quad:
        m = quad();
        break;
    }
    m.orientTrianglesToNormals();
    return m;
}

} // namespace engine
