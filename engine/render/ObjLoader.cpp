/*
 * Turns OBJ text into one indexed triangle mesh, a line at a time. Position, uv and normal
 * statements fill lists, and a face resolves its indices against what those lists hold so far, so
 * data must come before the faces that use it. X is negated on reading and the winding reversed to
 * match. Faces with all their normals share vertices through a map, while other faces get vertices
 * of their own. Malformed input ends the parse with a RenderError naming source and line.
 */
#include "ObjLoader.h"

#include "RenderError.h"
#include "engine/log/Utf8.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <glm/geometric.hpp>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>

namespace engine {
namespace {

// The index triple of one face corner, resolved to 0-based; -1 marks a uv or normal the file left
// out. The ordering makes it usable as a map key.
struct Corner {
    int position = -1, uv = -1, normal = -1;
    auto key() const { return std::tie(position, uv, normal); }
    bool operator<(const Corner& o) const { return key() < o.key(); }
};

class ObjParser {
  public:
    ObjParser(const std::string& source) : source_(source) {}

    MeshData parse(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            ++lineNumber_;
            // getline splits at the newline only, so a CRLF file leaves a carriage return that
            // would stick to the last word and make its number invalid.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            parseLine(line);
        }
        // A member is not moved implicitly on return; the move avoids copying the mesh and leaves
        // the parser spent, good for one text.
        return std::move(mesh_);
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        // The file may hold any bytes; the message must be valid text for the log and the report.
        throw RenderError(Utf8::printable(fmt::format("{}:{}: {}", source_, lineNumber_, what)));
    }

    // The returned views point into the caller's line, so they hold only until the next line is
    // read.
    static std::vector<std::string_view> words(std::string_view line) {
        std::vector<std::string_view> out;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            if (i > start) out.push_back(line.substr(start, i - start));
        }
        return out;
    }

    float number(std::string_view word, const char* what) const {
        float value = 0.0f;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars stops at the first character it cannot use, so the end check is what rejects
        // "1.5x". It also accepts "inf" and "nan", hence the isfinite test.
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
            fail(fmt::format("expected a finite number in {}, found \"{}\"", what, word));
        return value;
    }

    // numbers after the keyword: at least `min`, at most `max`
    std::vector<float> numbers(const std::vector<std::string_view>& w, size_t min, size_t max,
                               const char* what) const {
        // w[0] is the keyword, so w must not be empty or the subtraction would wrap; parseLine
        // returns early on blank lines.
        if (w.size() - 1 < min || w.size() - 1 > max)
            fail(fmt::format("expected {} to {} numbers in {}", min, max, what));
        std::vector<float> out;
        for (size_t i = 1; i < w.size(); ++i)
            out.push_back(number(w[i], what));
        return out;
    }

    // 1-based (or negative, relative to the end) index into a list of `count` entries
    int index(std::string_view text, size_t count, const char* list) const {
        int value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value == 0)
            fail(
                fmt::format("expected a face index (1-based, or negative from the end), found \"{}\"", text));
        // With 8 entries, 3 resolves to 2 and -1 to 7, while -9 gives -1 and is rejected below.
        int resolved = value > 0 ? value - 1 : int(count) + value;
        if (resolved < 0 || resolved >= int(count))
            fail(fmt::format("face index {} is out of range ({} {} so far)", value, count, list));
        return resolved;
    }

    Corner corner(std::string_view text) const {
        Corner c;
        size_t slash1 = text.find('/');
        c.position = index(text.substr(0, slash1), positions_.size(), "positions");
        if (slash1 == std::string_view::npos) return c;
        std::string_view rest = text.substr(slash1 + 1);
        size_t slash2 = rest.find('/');
        std::string_view uvText = rest.substr(0, slash2);
        // "7//3" has an empty middle part, so uv stays -1. An empty part after a second slash, as
        // in "7/2/", is an error instead.
        if (!uvText.empty()) c.uv = index(uvText, uvs_.size(), "texture coordinates");
        if (slash2 != std::string_view::npos)
            c.normal = index(rest.substr(slash2 + 1), normals_.size(), "normals");
        return c;
    }

    // Corners with the same three indices share one mesh vertex; a different uv or normal at the
    // same position makes a new one.
    uint32_t vertexOf(const Corner& c) {
        auto found = corners_.find(c);
        if (found != corners_.end()) return found->second;
        Vertex v;
        v.position = positions_[c.position];
        if (c.uv >= 0) v.uv = uvs_[c.uv];
        if (c.normal >= 0) v.normal = normals_[c.normal];
        auto id = static_cast<uint32_t>(mesh_.vertices.size());
        mesh_.vertices.push_back(v);
        corners_.emplace(c, id);
        return id;
    }

    void face(const std::vector<std::string_view>& w) {
        if (w.size() < 4) fail("expected a face with at least 3 corners");
        std::vector<Corner> corners;
        for (size_t i = 1; i < w.size(); ++i)
            corners.push_back(corner(w[i]));
        // One corner without a normal sends the whole polygon through addFlat.
        bool flat = false;
        for (const Corner& c : corners)
            flat |= c.normal < 0;
        // Splits the polygon into a fan around corner 0: corners 0 1 2 3 give (0, 2, 1) and (0, 3,
        // 2). This suits convex polygons.
        for (size_t i = 1; i + 1 < corners.size(); ++i) {
            // Reversed order: the X mirror turns the file's counter-clockwise fronts around.
            const Corner* tri[3] = {&corners[0], &corners[i + 1], &corners[i]};
            if (flat) {
                addFlat(tri);
                continue;
            }
            for (const Corner* c : tri)
                mesh_.indices.push_back(vertexOf(*c));
        }
    }

    // A triangle with a face normal, on vertices of its own so that the normal stays flat.
    void addFlat(const Corner* const tri[3]) {
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = positions_[tri[k]->position];
        // The corners arrive already mirrored and reversed, so this cross product points out of
        // the front face, as MeshData expects. A triangle without area has no direction and gets
        // straight up.
        glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        float length = glm::length(n);
        n = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
        for (int k = 0; k < 3; ++k) {
            // Corners that do have a normal keep it; only the missing ones take the face normal.
            // These vertices are not entered in corners_, so no later face shares them.
            Vertex v{p[k], tri[k]->normal >= 0 ? normals_[tri[k]->normal] : n,
                     tri[k]->uv >= 0 ? uvs_[tri[k]->uv] : glm::vec2(0.0f)};
            mesh_.indices.push_back(static_cast<uint32_t>(mesh_.vertices.size()));
            mesh_.vertices.push_back(v);
        }
    }

    void parseLine(std::string_view line) {
        // Cutting the comment first leaves a comment-only line without words, which is then
        // skipped like a blank one.
        size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = words(line);
        if (w.empty()) return;
        std::string_view keyword = w[0];
        if (keyword == "v") {
            auto n = numbers(w, 3, 4, "a position (v x y z)");
            // A fourth number is accepted but not used.
            positions_.emplace_back(-n[0], n[1], n[2]);
        } else if (keyword == "vt") {
            auto n = numbers(w, 1, 3, "a texture coordinate (vt u v)");
            uvs_.emplace_back(n[0], n.size() > 1 ? n[1] : 0.0f);
        } else if (keyword == "vn") {
            auto n = numbers(w, 3, 3, "a normal (vn x y z)");
            glm::vec3 v(-n[0], n[1], n[2]);
            float length = glm::length(v);
            // Normals are stored at unit length; a zero one becomes straight up to avoid dividing
            // by zero.
            normals_.push_back(length > 0.0f ? v / length : glm::vec3(0, 1, 0));
        } else if (keyword == "f") {
            face(w);
        } else if (keyword == "o" || keyword == "g" || keyword == "s" || keyword == "usemtl" ||
                   keyword == "mtllib" || keyword == "l" || keyword == "p") {
            // Not needed for a single mesh.
        } else {
            fail(fmt::format(
                "unknown statement \"{}\" (expected v, vt, vn, f, o, g, s, usemtl, mtllib, l or p)",
                keyword));
        }
    }

    // Held by reference, so the string must outlive the parser.
    const std::string& source_;
    int lineNumber_ = 0;
    std::vector<glm::vec3> positions_, normals_;
    std::vector<glm::vec2> uvs_;
    std::map<Corner, uint32_t> corners_;
    MeshData mesh_;
};

} // namespace

MeshData parseObj(const std::string& text, const std::string& source) {
    MeshData mesh = ObjParser(source).parse(text);
    // The parser itself accepts text without faces, so an empty mesh is caught here.
    if (mesh.indices.empty())
        throw RenderError(Utf8::printable(fmt::format("{}: expected at least one face", source)));
    return mesh;
}

MeshData loadObj(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RenderError(Utf8::printable(fmt::format("{}: cannot open the mesh file", path)));
    std::stringstream text;
    text << in.rdbuf();
    // The path serves as the source name, so parse errors point to the file.
    return parseObj(text.str(), path);
}

} // namespace engine
