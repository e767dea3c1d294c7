// OBJ loading and the built-in primitives.
#include "engine/render/ObjLoader.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderError.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace engine;

namespace {

const std::string kFixtures = std::string(STICKRUN_TESTS_DIR) + "/engine/render/fixtures/";

// Every triangle's front (cross(b - a, c - a)) agrees with its corners' normals.
void expectFrontsMatchNormals(const MeshData& m) {
    // Stops the helper before the loop could read i + 1 or i + 2 past the end of an incomplete
    // triangle.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    int wrong = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &c = m.vertices[m.indices[i + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The sum of the three normals stands in for their average, since only the sign matters. A
        // triangle without area has a zero cross product, so it counts as wrong too.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles facing against their normals";
}

// Turns the thrown message into a value for the table test below. Text that parses without trouble
// returns "no error", which matches none of the expected messages and so fails the comparison.
std::string objError(const std::string& text) {
    try {
        parseObj(text, "mesh.obj");
    } catch (const RenderError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(ObjLoader, ReadsTheFixtureMirroredIntoTheLeftHandedWorld) {
    MeshData m = loadObj(kFixtures + "square.obj");
    // Two triangles have six corners; four vertices show that corners with equal data were merged
    // and are reached through the indices.
    ASSERT_EQ(m.vertices.size(), 4u) << "corners shared by the two triangles are shared vertices";
    ASSERT_EQ(m.indices.size(), 6u);
    EXPECT_EQ(m.vertices[0].position, glm::vec3(0.5f, -0.5f, 0.0f)) << "X is mirrored";
    EXPECT_EQ(m.vertices[0].uv, glm::vec2(0, 0));
    for (const Vertex& v : m.vertices) {
        // Looks the corner up by position because the order of the later vertices is not fixed
        // here. The mirrored x of -0.5 belongs to the file's x of 0.5, and its uv stays (1, 1).
        if (v.position == glm::vec3(-0.5f, 0.5f, 0.0f)) {
            EXPECT_EQ(v.uv, glm::vec2(1, 1)) << "the file's (0.5, 0.5)";
        }
    }
    EXPECT_EQ(m.vertices[0].normal, glm::vec3(0, 0, 1));
    expectFrontsMatchNormals(m);
    Aabb b = m.bounds();
    EXPECT_EQ(b.min, glm::vec3(-0.5f, -0.5f, 0));
    EXPECT_EQ(b.max, glm::vec3(0.5f, 0.5f, 0));
}

TEST(ObjLoader, PolygonsWithoutNormalsGetFlatOutwardNormals) {
    // A unit cube's top (+Y) and front (-Z) faces, counter-clockwise from outside as tools write them,
    // with negative (relative) indices on the second face.
    MeshData m = parseObj(R"(v 0 1 0
v 1 1 0
v 1 1 1
v 0 1 1
f 4 3 2 1
v 0 0 0
v 1 0 0
f -2 -6 -5 -1
)",
                          "cube.obj");
    // Each four-cornered face becomes two triangles, so two faces give 2 * 2 * 3 = 12 indices.
    // With six positions read, the relative indices -2 -6 -5 -1 mean positions 5, 1, 2 and 6, the
    // corners with z = 0.
    ASSERT_EQ(m.indices.size(), 12u);
    expectFrontsMatchNormals(m);
    EXPECT_EQ(m.vertices[m.indices[0]].normal, glm::vec3(0, 1, 0));
    // Index 6 is the first one of the second face, as the first face takes indices 0 to 5.
    EXPECT_EQ(m.vertices[m.indices[6]].normal, glm::vec3(0, 0, -1));
}

TEST(ObjLoader, ErrorsNameTheFileTheLineAndWhatWasExpected) {
    try {
        loadObj(kFixtures + "broken.obj");
        // Reached only when loading does not throw; without it a broken file that loads would pass
        // the test unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const RenderError& e) {
        EXPECT_EQ(std::string(e.what()),
                  kFixtures + "broken.obj:6: face index 5 is out of range (4 positions so far)");
    }
    // Each message is compared as a prefix, so the real one may go on after it. In the table, 1e39
    // is rejected because it exceeds the largest float (about 3.4e38), and each invalid byte of
    // the input is shown as U+FFFD, which is the three bytes ef bf bd in UTF-8.
    struct Case {
        const char* text;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"v 0 0\n", "mesh.obj:1: expected 3 to 4 numbers in a position (v x y z)"},
        {"v 0 0 x\n", "mesh.obj:1: expected a finite number in a position (v x y z), found \"x\""},
        {"v 0 0 1e39\n", "mesh.obj:1: expected a finite number in a position (v x y z), found \"1e39\""},
        {"v 0 nan 0\n", "mesh.obj:1: expected a finite number in a position (v x y z), found \"nan\""},
        {"v 0 0 \xff\xfe\n", "mesh.obj:1: expected a finite number in a position (v x y z), found \"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"o a\nv\x01 0 0\n", "mesh.obj:2: unknown statement \"v\\u0001\""},
        {"v 0 0 0\nvn 0 1\n", "mesh.obj:2: expected 3 to 3 numbers in a normal (vn x y z)"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "mesh.obj:3: expected a face with at least 3 corners"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 0\n",
         "mesh.obj:4: expected a face index (1-based, or negative from the end), found \"0\""},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\n",
         "mesh.obj:4: face index 1 is out of range (0 texture coordinates so far)"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//2 2//2 3//2\n",
         "mesh.obj:4: face index 2 is out of range (0 normals so far)"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 2 3\n",
         "mesh.obj:4: face index -4 is out of range (3 positions so far)"},
        {"# comment\r\nvp 1 2\n", "mesh.obj:2: unknown statement \"vp\""},
        {"v 0 0 0\n", "mesh.obj: expected at least one face"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(objError(c.text).substr(0, std::string(c.message).size()), c.message) << c.text;
    EXPECT_THROW(loadObj(kFixtures + "missing.obj"), RenderError);
}

TEST(Primitives, HaveTheCommonSizesAndOutwardFronts) {
    struct Case {
        Primitive primitive;
        glm::vec3 min, max;
    };
    // clang-format off
    const Case cases[] = {
        {Primitive::Cube, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {Primitive::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {Primitive::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {Primitive::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {Primitive::Plane, {-5, 0, -5}, {5, 0, 5}},
        {Primitive::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Adds the primitive's name to failures, including those raised inside
        // expectFrontsMatchNormals, which cannot tell which shape it was given.
        SCOPED_TRACE(std::string(primitiveName(c.primitive)));
        MeshData m = makePrimitive(c.primitive);
        Aabb b = m.bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.min[axis], c.min[axis], 1e-5f);
            EXPECT_NEAR(b.max[axis], c.max[axis], 1e-5f);
        }
        for (const Vertex& v : m.vertices)
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Normals point away from the centre (for the flat ones: along their face).
        if (c.primitive != Primitive::Plane && c.primitive != Primitive::Quad) {
            // The dot product works as an outward test because these shapes are centred on the
            // origin. A flat shape would give 0: the plane's corner (5, 0, 5) is perpendicular to
            // its normal (0, 1, 0).
            for (const Vertex& v : m.vertices)
                ASSERT_GT(glm::dot(v.normal, v.position), 0.0f);
        }
        expectFrontsMatchNormals(m);
        // Names must survive the round trip, so that a shape written by name is read back as the
        // same shape.
        EXPECT_EQ(primitiveFromName(primitiveName(c.primitive)), c.primitive);
    }
    EXPECT_EQ(makePrimitive(Primitive::Plane).vertices[0].normal, glm::vec3(0, 1, 0));
    // The quad faces -Z, towards a camera that stands at negative z and looks along +Z.
    EXPECT_EQ(makePrimitive(Primitive::Quad).vertices[0].normal, glm::vec3(0, 0, -1));
    EXPECT_EQ(primitiveFromName("Cube"), Primitive::Cube);
    // An unknown name gives an empty result instead of falling back to some shape.
    EXPECT_FALSE(primitiveFromName("torus"));
}
