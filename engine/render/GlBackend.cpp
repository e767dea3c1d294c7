#include "GlBackend.h"

#include "RenderError.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

// Shader bodies stay within GLSL ES 3.00: a port swaps this header for "#version 300 es" plus
// "precision mediump float;".
const char* kHeader = "#version 330 core\n";

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
uniform int uLit;
uniform vec3 uLightDirection; // unit, the way the light travels
uniform vec3 uLightColor;     // colour times intensity
uniform vec3 uAmbient;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uUseTexture != 0) base *= texture(uTexture, vUv);
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        base.rgb *= uAmbient + uLightColor * diffuse;
    }
    fragColor = base;
}
)";

const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A unit quad stretched over the rectangle; the fragment shader cuts the rounded corners.
const char* kRectVertex = R"(
layout(location = 0) in vec2 aCorner; // 0..1
uniform vec4 uRect;   // x, y, width, height in pixels
uniform vec2 uScreen; // drawable size
uniform vec4 uUvRect; // u0, v0, u1, v1
out vec2 vLocal;      // pixels from the rectangle's centre
out vec2 vUv;
void main() {
    vec2 pixel = uRect.xy + aCorner * uRect.zw;
    vLocal = (aCorner - 0.5) * uRect.zw;
    vUv = mix(uUvRect.xy, uUvRect.zw, aCorner);
    gl_Position = vec4(pixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kRectFragment = R"(
in vec2 vLocal;
in vec2 vUv;
uniform vec4 uRect;
uniform vec4 uColor;
uniform vec4 uRadii; // top-left, top-right, bottom-right, bottom-left
uniform sampler2D uTexture;
uniform int uUseTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 half_ = uRect.zw * 0.5;
    float r = vLocal.x < 0.0 ? (vLocal.y > 0.0 ? uRadii.x : uRadii.w) : (vLocal.y > 0.0 ? uRadii.y : uRadii.z);
    r = min(r, min(half_.x, half_.y));
    vec2 q = abs(vLocal) - half_ + r;
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - distance, 0.0, 1.0);
    vec4 c = uColor;
    if (uUseTexture != 0) c *= texture(uTexture, vUv);
    fragColor = vec4(c.rgb, c.a * coverage);
}
)";

const char* kTextVertex = R"(
layout(location = 0) in vec2 aPosition; // pixels
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas holds a distance field in alpha (0.7 on the outline, 36/255 per atlas pixel).
const char* kTextFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uSharpness; // screen pixels per atlas pixel
layout(location = 0) out vec4 fragColor;
void main() {
    float d = texture(uTexture, vUv).a;
    float width = 0.5 * (36.0 / 255.0) / max(uSharpness, 0.05);
    float coverage = smoothstep(0.7059 - width, 0.7059 + width, d);
    fragColor = vec4(uColor.rgb, uColor.a * coverage);
}
)";

unsigned compile(GLenum type, const char* body, const char* name) {
    unsigned shader = glCreateShader(type);
    const char* sources[] = {kHeader, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw RenderError(fmt::format("the {} shader does not compile: {}", name, log));
    }
    return shader;
}

unsigned link(const char* vertex, const char* fragment, const char* name) {
    unsigned vs = compile(GL_VERTEX_SHADER, vertex, name);
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragment, name);
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw RenderError(fmt::format("the {} shader does not link: {}", name, log));
    }
    glUseProgram(program);
    int texture = glGetUniformLocation(program, "uTexture");
    if (texture >= 0) glUniform1i(texture, 0);
    return program;
}

void setViewport(const Viewport& v) {
    glViewport(int(v.x), int(v.y), int(v.width), int(v.height));
    glScissor(int(v.x), int(v.y), int(v.width), int(v.height));
}

// The UI batch: shapes (plain or sprite, rounded corners cut by their distance function, radial fill)
// and distance-field glyphs, all from one atlas.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition; // pixels
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aRadii;
layout(location = 5) in vec2 aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
flat out vec4 vRadii;
flat out vec2 vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vRadii = aRadii;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
flat in vec4 vRadii;
flat in vec2 vMode;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 sampled = texture(uTexture, vUv);
    if (vMode.x > 0.5) {
        float coverage = smoothstep(vShape.x - vShape.y, vShape.x + vShape.y, sampled.a);
        fragColor = vec4(vColor.rgb, vColor.a * coverage);
        return;
    }
    vec2 p = vShape.xy;
    vec2 half_ = vShape.zw;
    float r = p.x < 0.0 ? (p.y > 0.0 ? vRadii.x : vRadii.w) : (p.y > 0.0 ? vRadii.y : vRadii.z);
    r = min(r, min(half_.x, half_.y));
    vec2 q = abs(p) - half_ + r;
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float coverage = clamp(0.5 - distance, 0.0, 1.0);
    if (vMode.y < 1.0) {
        // clockwise from the top
        float angle = atan(p.x, p.y);
        if (angle < 0.0) angle += 6.28318531;
        if (angle > vMode.y * 6.28318531) coverage = 0.0;
    }
    vec4 c = vColor * sampled;
    fragColor = vec4(c.rgb, c.a * coverage);
}
)";

} // namespace

GlBackend::GlBackend() {
    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    // Under EGL (Wayland, SDL's offscreen driver) GLEW finds no GLX display after loading the GL
    // entry points; those are all the renderer needs.
    if (status == GLEW_ERROR_NO_GLX_DISPLAY && glCreateShader && glGenVertexArrays) status = GLEW_OK;
    if (status != GLEW_OK)
        throw RenderError(fmt::format("cannot load OpenGL functions: {}",
                                      reinterpret_cast<const char*>(glewGetErrorString(status))));
    while (glGetError() != GL_NO_ERROR) {
    } // glewInit leaves GL_INVALID_ENUM behind in core profiles
    int major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33)
        throw RenderError(fmt::format("OpenGL 3.3 is needed, the context offers {}.{}", major, minor));

    mesh_.id = link(kMeshVertex, kMeshFragment, "mesh");
    auto u = [](unsigned p, const char* n) { return glGetUniformLocation(p, n); };
    mesh_.model = u(mesh_.id, "uModel");
    mesh_.viewProjection = u(mesh_.id, "uViewProjection");
    mesh_.normalMatrix = u(mesh_.id, "uNormalMatrix");
    mesh_.color = u(mesh_.id, "uColor");
    mesh_.useTexture = u(mesh_.id, "uUseTexture");
    mesh_.lit = u(mesh_.id, "uLit");
    mesh_.lightDirection = u(mesh_.id, "uLightDirection");
    mesh_.lightColor = u(mesh_.id, "uLightColor");
    mesh_.ambient = u(mesh_.id, "uAmbient");
    line_.id = link(kLineVertex, kLineFragment, "line");
    line_.viewProjection = u(line_.id, "uViewProjection");
    rect_.id = link(kRectVertex, kRectFragment, "2D rectangle");
    rect_.rect = u(rect_.id, "uRect");
    rect_.screen = u(rect_.id, "uScreen");
    rect_.color = u(rect_.id, "uColor");
    rect_.uvRect = u(rect_.id, "uUvRect");
    rect_.radii = u(rect_.id, "uRadii");
    rect_.useTexture = u(rect_.id, "uUseTexture");
    text_.id = link(kTextVertex, kTextFragment, "text");
    text_.screen = u(text_.id, "uScreen");
    text_.color = u(text_.id, "uColor");
    text_.sharpness = u(text_.id, "uSharpness");

    ui_.id = link(kUiVertex, kUiFragment, "UI");
    ui_.screen = u(ui_.id, "uScreen");

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    auto attribute = [](unsigned index, int count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 4, offsetof(UiVertex, shape));
    attribute(4, 4, offsetof(UiVertex, radii));
    attribute(5, 2, offsetof(UiVertex, mode));
    glBindVertexArray(0);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Renderer::LineVertex),
                          reinterpret_cast<void*>(offsetof(Renderer::LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Renderer::LineVertex),
                          reinterpret_cast<void*>(offsetof(Renderer::LineVertex, color)));

    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glGenVertexArrays(1, &textVao_);
    glGenBuffers(1, &textVbo_);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);

    GLenum error = glGetError();
    if (error != GL_NO_ERROR) throw RenderError(fmt::format("OpenGL set-up failed with error 0x{:x}", error));
}

GlBackend::~GlBackend() {
    for (GpuMesh& m : meshes_) {
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (unsigned t : textures_)
        if (t) glDeleteTextures(1, &t);
    unsigned vaos[] = {lineVao_, quadVao_, textVao_, uiVao_},
             vbos[] = {lineVbo_, quadVbo_, textVbo_, uiVbo_, uiIbo_};
    glDeleteVertexArrays(4, vaos);
    glDeleteBuffers(5, vbos);
    for (unsigned p : {mesh_.id, line_.id, rect_.id, text_.id, ui_.id})
        glDeleteProgram(p);
}

// resources

void GlBackend::createMesh(std::uint32_t slot, const MeshData& data) {
    if (slot >= meshes_.size()) meshes_.resize(slot + 1);
    GpuMesh& m = meshes_[slot];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    m.indexCount = int(data.indices.size());
}

void GlBackend::destroyMesh(std::uint32_t slot) {
    if (slot >= meshes_.size() || !meshes_[slot].vao) return;
    GpuMesh& m = meshes_[slot];
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
}

void GlBackend::createTexture(std::uint32_t slot, const Image& image) {
    if (slot >= textures_.size()) textures_.resize(slot + 1, 0);
    // GL's first row is the bottom one, so that uv (0, 0) is the image's bottom-left.
    std::vector<std::uint8_t> flipped(image.pixels.size());
    const size_t row = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.pixels[size_t(image.height - 1 - y) * row], row, &flipped[size_t(y) * row]);
    unsigned& t = textures_[slot];
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void GlBackend::destroyTexture(std::uint32_t slot) {
    if (slot >= textures_.size() || !textures_[slot]) return;
    glDeleteTextures(1, &textures_[slot]);
    textures_[slot] = 0;
}

void GlBackend::bindTexture(std::uint32_t slotPlusOne) const {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, slotPlusOne ? textures_[slotPlusOne - 1] : 0);
}

// frame

void GlBackend::render(const Renderer::Frame& frame, FrameStats& stats) {
    glEnable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW); // left-handed world: fronts are clockwise on screen
    glCullFace(GL_BACK);
    for (const Renderer::CameraPass& pass : frame.passes)
        drawPass(frame, pass, stats);
    draw2D(frame, stats);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlBackend::drawPass(const Renderer::Frame& frame, const Renderer::CameraPass& pass, FrameStats& stats) {
    const RenderCamera& cam = pass.camera;
    setViewport(cam.viewport);
    GLbitfield clear = 0;
    if (cam.clearColorBuffer) {
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (cam.clearDepth) {
        glDepthMask(GL_TRUE); // the clear value stays GL's default, 1
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);

    glm::mat4 viewProjection = cam.viewProjection();
    glUseProgram(mesh_.id);
    glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glm::vec3 direction =
        glm::length(frame.light.direction) > 0 ? glm::normalize(frame.light.direction) : glm::vec3(0, -1, 0);
    glUniform3fv(mesh_.lightDirection, 1, glm::value_ptr(direction));
    glm::vec3 lightColor = frame.light.color * frame.light.intensity;
    glUniform3fv(mesh_.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(mesh_.ambient, 1, glm::value_ptr(frame.ambient));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawMeshes(pass.opaque, pass.opaqueOrder, stats);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawMeshes(pass.transparent, pass.transparentOrder, stats);

    if (!pass.lines.empty()) {
        glUseProgram(line_.id);
        glUniformMatrix4fv(line_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glBindVertexArray(lineVao_);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pass.lines.size() * sizeof(Renderer::LineVertex)),
                     pass.lines.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_LINES, 0, GLsizei(pass.lines.size()));
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

void GlBackend::drawMeshes(const std::vector<Renderer::DrawItem>& items,
                           const std::vector<std::uint32_t>& order, FrameStats& stats) {
    std::uint32_t boundMesh = UINT32_MAX, boundTexture = UINT32_MAX;
    int culling = -1;
    for (std::uint32_t index : order) {
        const Renderer::DrawItem& item = items[index];
        const GpuMesh& m = meshes_[item.mesh];
        if (item.mesh != boundMesh) {
            glBindVertexArray(m.vao);
            boundMesh = item.mesh;
        }
        if (item.texture != boundTexture) {
            bindTexture(item.texture);
            boundTexture = item.texture;
        }
        int wantCulling = item.material.doubleSided ? 0 : 1;
        if (wantCulling != culling) {
            (wantCulling ? glEnable : glDisable)(GL_CULL_FACE);
            culling = wantCulling;
        }
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(mesh_.color, 1, glm::value_ptr(item.material.color));
        glUniform1i(mesh_.useTexture, item.texture ? 1 : 0);
        glUniform1i(mesh_.lit, item.material.lit ? 1 : 0);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += m.indexCount / 3;
    }
}

void GlBackend::draw2D(const Renderer::Frame& frame, FrameStats& stats) {
    if (frame.items2D.empty()) return;
    Viewport full{0, 0, float(frame.drawableSize.x), float(frame.drawableSize.y)};
    setViewport(full);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glm::vec2 screen(frame.drawableSize);
    std::vector<float> vertices;
    for (const Renderer::Item2D& item : frame.items2D) {
        if (item.kind == Renderer::Item2D::Kind::Ui) {
            bindTexture(frame.uiAtlasTexture);
            glUseProgram(ui_.id);
            glUniform2fv(ui_.screen, 1, glm::value_ptr(screen));
            drawUi(frame, item);
            ++stats.drawCalls;
            continue;
        }
        bindTexture(item.texture);
        if (item.kind == Renderer::Item2D::Kind::Rect) {
            glUseProgram(rect_.id);
            glUniform2fv(rect_.screen, 1, glm::value_ptr(screen));
            glUniform4f(rect_.rect, item.rect.x, item.rect.y, item.rect.width, item.rect.height);
            glUniform4fv(rect_.color, 1, glm::value_ptr(item.color));
            glUniform4fv(rect_.uvRect, 1, glm::value_ptr(item.uvRect));
            glUniform4f(rect_.radii, item.radii.topLeft, item.radii.topRight, item.radii.bottomRight,
                        item.radii.bottomLeft);
            glUniform1i(rect_.useTexture, item.texture ? 1 : 0);
            glBindVertexArray(quadVao_);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        } else {
            if (item.glyphCount == 0) continue;
            vertices.clear();
            for (size_t g = item.firstGlyph; g < item.firstGlyph + item.glyphCount; ++g) {
                const GlyphQuad& q = frame.glyphs[g];
                const float quad[] = {q.min.x,   q.min.y,   q.uvMin.x, q.uvMin.y, q.max.x,   q.min.y,
                                      q.uvMax.x, q.uvMin.y, q.max.x,   q.max.y,   q.uvMax.x, q.uvMax.y,
                                      q.min.x,   q.min.y,   q.uvMin.x, q.uvMin.y, q.max.x,   q.max.y,
                                      q.uvMax.x, q.uvMax.y, q.min.x,   q.max.y,   q.uvMin.x, q.uvMax.y};
                vertices.insert(vertices.end(), std::begin(quad), std::end(quad));
            }
            glUseProgram(text_.id);
            glUniform2fv(text_.screen, 1, glm::value_ptr(screen));
            glUniform4fv(text_.color, 1, glm::value_ptr(item.color));
            glUniform1f(text_.sharpness, item.sharpness);
            glBindVertexArray(textVao_);
            glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 4));
        }
        ++stats.drawCalls;
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void GlBackend::drawUi(const Renderer::Frame& frame, const Renderer::Item2D& item) {
    const std::size_t quads = item.glyphCount / 4;
    glBindVertexArray(uiVao_);
    if (quads > uiIndexQuads_) {
        std::size_t capacity = std::max<std::size_t>(quads, uiIndexQuads_ * 2);
        std::vector<std::uint32_t> indices(capacity * 6);
        for (std::uint32_t q = 0; q < capacity; ++q) {
            const std::uint32_t b = q * 4, pattern[] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(std::begin(pattern), std::end(pattern), &indices[q * 6]);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        uiIndexQuads_ = capacity;
    }
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads * 4 * sizeof(UiVertex)),
                 &frame.uiVertices[item.firstGlyph], GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
}

Image GlBackend::readPixels(glm::ivec2 size) const {
    Image image{size.x, size.y, std::vector<std::uint8_t>(size_t(size.x) * size.y * 4)};
    if (image.empty()) return image;
    std::vector<std::uint8_t> raw(image.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = size_t(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&raw[size_t(size.y - 1 - y) * row], row, &image.pixels[size_t(y) * row]);
    return image;
}

} // namespace engine
