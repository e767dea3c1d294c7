/*
 * Draws a prepared frame with OpenGL 3.3. The constructor needs a current context, links the
 * programs and sets up the vertex arrays; meshes and textures are then created in numbered slots
 * that the frame's items refer to. Each frame renders the shadow map first, then for each camera
 * pass the opaque meshes, sky, transparent meshes, lines and particles, and last the 2D items on
 * top. Mesh drawing shares one instance buffer, uploaded for a whole list of items and drawn from
 * in runs before the next upload. The steps hand each other GL state, the light's matrix and the
 * pass's uniforms through members, so their order matters.
 */
#include "GlBackend.h"

#include "RenderError.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <string>

namespace engine {
namespace {

// Shader bodies stay within GLSL ES 3.00: a port swaps this header for "#version 300 es" plus
// "precision mediump float;".
const char* kHeader = "#version 330 core\n";

// The meshes' shaders come in variants (the defines TEXTURE, SHADOWS and FOG), so that a pixel pays only
// for what its draw uses: on a software rasteriser every instruction of the fragment shader is paid per
// pixel, also on the side of a branch that no pixel takes. The lighting is worked out per vertex (the
// meshes are low-poly and mostly flat-shaded); the fragment shader is left with the texture, one
// shadow lookup (hardware comparison, 2 x 2 filtered) and the fog.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// per instance: the model matrix, the normal matrix and the colour
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform int uLit;
uniform vec3 uLightDirection; // unit, the way the light travels
uniform vec3 uLightColor;     // colour times intensity
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform vec2 uWorldUv;        // metres per repeat along world X and Z; 0: the mesh's uv
uniform vec3 uCameraPosition;
out vec4 vBase;  // colour x (ambient + the share of the light no shadow takes), and alpha
out vec3 vShade; // colour x the share of the light a shadow takes away
#ifdef TEXTURE
out vec2 vUv;
#endif
#ifdef SHADOWS
out vec3 vLight; // 0..1 shadow map coordinates and the biased depth
#endif
#ifdef FOG
out vec3 vEye;   // from the camera to the point
#endif
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec3 toCamera = uCameraPosition - world.xyz;
    vBase = aColor;
    vShade = vec3(0.0);
    float facing = 0.0;
    if (uLit != 0) {
        vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
        if (dot(n, toCamera) < 0.0) n = -n; // a back face seen (double-sided): lit as its own side
        facing = dot(n, -uLightDirection);
        vec3 light = uLightColor * max(facing, 0.0);
        vBase.rgb = aColor.rgb * (uAmbient + light * (1.0 - uShadowStrength));
        vShade = aColor.rgb * light * uShadowStrength;
    }
#ifdef TEXTURE
    vUv = uWorldUv.x > 0.0 ? vec2(world.x / uWorldUv.x + 0.5, world.z / uWorldUv.y) : aUv;
#endif
#ifdef SHADOWS
    vLight = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    vLight.z -= 0.0015 + 0.003 * (1.0 - clamp(facing, 0.0, 1.0));
#endif
#ifdef FOG
    vEye = -toCamera;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(
in vec4 vBase;
in vec3 vShade;
#ifdef TEXTURE
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SHADOWS
in vec3 vLight;
uniform highp sampler2DShadow uShadowMap;
#endif
#ifdef FOG
in vec3 vEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange; // start in metres, 1 / (end - start)
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vBase;
    vec3 shade = vShade;
#ifdef TEXTURE
    vec4 t = texture(uTexture, vUv);
    c *= t;
    shade *= t.rgb;
#endif
#ifdef SHADOWS
    // Outside the map's square nothing is shadowed.
    bool inside = all(greaterThan(vLight, vec3(0.0))) && all(lessThan(vLight, vec3(1.0)));
    shade *= inside ? texture(uShadowMap, vLight) : 1.0;
#endif
    c.rgb += shade;
#ifdef FOG
    c.rgb = mix(c.rgb, uFogColor, clamp((length(vEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0));
#endif
    fragColor = c;
}
)";

// The shadow map: depth only.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// The rasteriser writes the depth by itself, and the shadow framebuffer has no colour attachment,
// so there is nothing to output.
const char* kShadowFragment = R"(
void main() {}
)";

// The sky: one triangle over the viewport at the far plane, coloured by the height of the view ray.
const char* kSkyVertex = R"(
layout(location = 0) in vec2 aCorner; // 0..1 of a quad
uniform mat4 uInverseViewProjection;
out vec3 vRay; // the view ray through the corner (it varies linearly over the screen)
void main() {
    vec2 ndc = aCorner * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The interpolated ray is not of unit length, so it is normalised per pixel before its height is
// taken. Rays below the horizon clamp to 0 and give the plain horizon colour, which is what lets
// drawSky leave that part of the screen to the clear. With a curve of 0.5, a height of 0.25 is
// already half way to the top colour.
const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uSkyCurve;
layout(location = 0) out vec4 fragColor;
void main() {
    float height = vRay.y * inversesqrt(dot(vRay, vRay));
    float t = pow(clamp(height, 0.0, 1.0), uSkyCurve);
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, t), 1.0);
}
)";

// Line vertices come in world space, so there is no model matrix here.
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

// Camera-facing particles: a unit quad per instance, spread along the camera's right and up axes.
const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner; // 0..1
layout(location = 1) in vec3 aCentre;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 c = aCorner - vec2(0.5);
    vec3 p = aCentre + (uRight * c.x + uUp * c.y) * aSize;
    gl_Position = uViewProjection * vec4(p, 1.0);
    vUv = aCorner;
    vColor = aColor;
}
)";

// Without a texture the quad becomes a disc: d is 0 in the centre and 1 at the middle of an edge,
// alpha is full up to 0.55 and fades to 0 at 1. The quad's corners, at about 1.41, are discarded.
const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uUseTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uUseTexture == 1) {
        c *= texture(uTexture, vUv);
    } else {
        float d = length(vUv - vec2(0.5)) * 2.0; // a soft disc
        c.a *= 1.0 - smoothstep(0.55, 1.0, d);
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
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

// The coverage comes from the signed distance to the rounded outline in pixels, which gives a one
// pixel wide soft edge. The radius is that of the quadrant the pixel lies in, with y pointing up,
// and is limited to half the shorter side: a 100 x 40 rectangle with radius 50 uses 20. At its
// right end, vLocal (50, 0), q is (20, 0), the distance 0 and the coverage 0.5.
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

// Positions are pixels from the drawable's bottom-left corner: on a screen 800 wide, x = 400 lands
// at 0 in clip space and x = 800 at 1.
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

// Returns a shader object that the caller owns. A failed compilation deletes the shader and throws
// RenderError with GL's log; `name` serves just that message.
unsigned compile(GLenum type, const char* body, const char* name, const std::string& defines) {
    unsigned shader = glCreateShader(type);
    // GLSL wants #version before anything else, so the header goes first, and the defines must
    // precede the body that tests them.
    const char* sources[] = {kHeader, defines.c_str(), body};
    // Null lengths mean that each string ends at its terminator; an empty `defines` simply adds
    // nothing.
    glShaderSource(shader, 3, sources, nullptr);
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

// Builds a program from one vertex and one fragment body, both given the same defines so that
// their in and out variables agree. The caller owns the returned program, which is left in use;
// meshProgram relies on that to set its shadow sampler.
unsigned link(const char* vertex, const char* fragment, const char* name, const std::string& defines = {}) {
    unsigned vs = compile(GL_VERTEX_SHADER, vertex, name, defines);
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragment, name, defines);
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached to a program is just marked for deletion here and goes away together
    // with the program, so the callers keep the program's id alone.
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
    // glUniform1i writes to the program in use, so this has to come before the sampler is set.
    glUseProgram(program);
    int texture = glGetUniformLocation(program, "uTexture");
    // Textures for uTexture are bound to unit 0 by bindTexture. The location is -1 in programs
    // without that sampler, such as the mesh variants without TEXTURE.
    if (texture >= 0) glUniform1i(texture, 0);
    return program;
}

// Where the drawable sits in the framebuffer (a letterbox's origin), added to every viewport.
glm::ivec2 gOrigin{0};

// Sets the scissor box to the same rectangle because glClear ignores the viewport but respects the
// scissor: this is what keeps one pass's clear out of the others' areas while the scissor test is
// on. Fractions of a pixel are cut off. gOrigin must already hold this frame's value.
void setViewport(const Viewport& v) {
    const int x = int(v.x) + gOrigin.x, y = int(v.y) + gOrigin.y;
    glViewport(x, y, int(v.width), int(v.height));
    glScissor(x, y, int(v.width), int(v.height));
}

// World to the shadow map's clip space: an orthographic box along the light, `size` metres square,
// centred on `focus` (snapped to whole texels so that the shadows do not crawl as the camera moves).
glm::mat4 lightViewProjection(glm::vec3 direction, glm::vec3 focus, float size, int texels) {
    const glm::vec3 f = glm::normalize(direction);
    // With a nearly vertical light the cross product with the Y axis would shrink towards zero and
    // could not be normalised, so Z takes its place. Light straight down, f = (0, -1, 0), gives r
    // = (1, 0, 0) and u = (0, 0, 1).
    const glm::vec3 up = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    const float half = size * 0.5f, texel = size / float(texels);
    // The focus in the light's own axes: across, up and along the light.
    glm::vec3 local(glm::dot(r, focus), glm::dot(u, focus), glm::dot(f, focus));
    // Rounds down to a whole texel. With 64 metres over 1024 texels a texel is 0.0625, so 10.04
    // becomes 10.0. The coordinate along the light needs no snapping, as moving it does not shift
    // the texel grid over the ground.
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    const float depth = size * 1.5f; // casters up to this far towards the light
    glm::mat4 m(1.0f);
    // rows: right / half, up / half, forward scaled into -1..1 over [local.z - depth, local.z + depth]
    for (int c = 0; c < 3; ++c) {
        // glm indexes by column first, so m[c][0] runs along row 0: the row's dot product with a
        // world point gives the point's position along `r` in half sizes.
        m[c][0] = r[c] / half;
        m[c][1] = u[c] / half;
        m[c][2] = f[c] / depth;
    }
    // Moves the snapped focus to the centre of the clip volume.
    m[3][0] = -local.x / half;
    m[3][1] = -local.y / half;
    m[3][2] = -local.z / depth;
    return m;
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

/// Binds the vertex array and fills its buffer with this frame's vertices (streamed: rewritten every frame).
template <class Vertex>
void streamVertices(GLuint vao, GLuint vbo, const Vertex* vertices, std::size_t count) {
    // Both bindings stay in place on return. drawParticles depends on it: it sets attribute
    // pointers right afterwards, and those record whichever array buffer is bound.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The count is in elements of type Vertex, so callers that pass plain floats count floats.
    // Replacing the whole store each time lets the driver hand out fresh memory instead of waiting
    // for draws that still read the old data.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
}

} // namespace

// Needs a GL context current on this thread. Throws RenderError if the functions cannot be loaded,
// the context is older than 3.3, a shader fails to build or the set-up leaves a GL error.
GlBackend::GlBackend() {
    // Makes GLEW look up the entry points even where the extension string does not announce them,
    // as happens in core profiles.
    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    // Under EGL (Wayland, SDL's offscreen driver) GLEW finds no GLX display after loading the GL
    // entry points; those are all the renderer needs.
    if (status == GLEW_ERROR_NO_GLX_DISPLAY && glCreateShader && glGenVertexArrays) status = GLEW_OK;
    if (status != GLEW_OK)
        throw RenderError(fmt::format("cannot load OpenGL functions: {}",
                                      reinterpret_cast<const char*>(glewGetErrorString(status))));
    // Emptying the error queue here keeps the check at the end of the constructor to errors raised
    // by the set-up itself.
    while (glGetError() != GL_NO_ERROR) {
    } // glewInit leaves GL_INVALID_ENUM behind in core profiles
    int major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Compares the version as one number: 3.2 gives 32 and is refused, 4.1 gives 41 and passes.
    if (major * 10 + minor < 33)
        throw RenderError(fmt::format("OpenGL 3.3 is needed, the context offers {}.{}", major, minor));

    // A name the linked program does not use yields -1, and the glUniform calls silently ignore
    // that location.
    auto u = [](unsigned p, const char* n) { return glGetUniformLocation(p, n); };
    meshProgram(0); // the plain variant; the others are linked when a draw first needs them
    shadow_.id = link(kShadowVertex, kShadowFragment, "shadow");
    shadow_.lightViewProjection = u(shadow_.id, "uLightViewProjection");
    sky_.id = link(kSkyVertex, kSkyFragment, "sky");
    sky_.inverseViewProjection = u(sky_.id, "uInverseViewProjection");
    sky_.top = u(sky_.id, "uSkyTop");
    sky_.horizon = u(sky_.id, "uSkyHorizon");
    sky_.curve = u(sky_.id, "uSkyCurve");
    line_.id = link(kLineVertex, kLineFragment, "line");
    line_.viewProjection = u(line_.id, "uViewProjection");
    rect_.id = link(kRectVertex, kRectFragment, "2D rectangle");
    rect_.rect = u(rect_.id, "uRect");
    rect_.screen = u(rect_.id, "uScreen");
    rect_.color = u(rect_.id, "uColor");
    rect_.uvRect = u(rect_.id, "uUvRect");
    rect_.radii = u(rect_.id, "uRadii");
    rect_.useTexture = u(rect_.id, "uUseTexture");
    particle_.id = link(kParticleVertex, kParticleFragment, "particle");
    particle_.viewProjection = u(particle_.id, "uViewProjection");
    particle_.right = u(particle_.id, "uRight");
    particle_.up = u(particle_.id, "uUp");
    particle_.useTexture = u(particle_.id, "uUseTexture");
    glUseProgram(particle_.id);
    glUniform1i(u(particle_.id, "uTexture"), 0);
    glUseProgram(0);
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
    // The index buffer binding is stored in the vertex array, unlike the GL_ARRAY_BUFFER one, so
    // it is made while uiVao_ is bound and drawUi gets it back with the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    auto attribute = [](unsigned index, int count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offset));
    };
    // The indices and component counts have to match the layout locations in kUiVertex.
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

    // The quad, the sky and the particles take 2D points as attribute 0 of their vertex arrays.
    const auto pointsFrom = [](GLuint vao, GLuint buffer) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        // The pointer call records the buffer's name, not its contents, so the buffer may be
        // filled later or refilled with glBufferData without setting the attribute again.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    };
    // Two triangles covering the unit square, drawn as 6 vertices by the rectangles and, once per
    // instance, by the particles. They wind counter-clockwise, which render declares to be the
    // back side, so those draws switch culling off.
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    pointsFrom(quadVao_, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    // This buffer stays empty for now: drawSky streams the corners it needs each time.
    pointsFrom(skyVao_, skyVbo_);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    pointsFrom(particleVao_, quadVbo_); // each particle is the quad, placed by its instance
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Centre, size and colour advance once per particle instead of once per corner. Their pointers
    // are left to drawParticles, which moves them for each batch.
    for (unsigned a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &textVao_);
    glGenBuffers(1, &textVbo_);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    glEnableVertexAttribArray(0);
    // A text vertex is four floats, x, y, u, v, in the order in which draw2D writes them.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);

    // It belongs to no vertex array of its own: bindInstances points the attributes of the mesh
    // being drawn into it.
    glGenBuffers(1, &instanceVbo_);

    GLenum error = glGetError();
    if (error != GL_NO_ERROR) throw RenderError(fmt::format("OpenGL set-up failed with error 0x{:x}", error));
}

// Deletes GL objects, so the context must still be current.
GlBackend::~GlBackend() {
    for (GpuMesh& m : meshes_) {
        // A vertex array name of 0 marks a free slot.
        if (!m.vao) continue;
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (unsigned t : textures_)
        if (t) glDeleteTextures(1, &t);
    unsigned vaos[] = {lineVao_, quadVao_, textVao_, uiVao_, particleVao_, skyVao_},
             vbos[] = {lineVbo_, quadVbo_, textVbo_, uiVbo_, uiIbo_, particleVbo_, skyVbo_};
    // The counts 6 and 7 are those of the two lists above and must change along with them.
    glDeleteVertexArrays(6, vaos);
    glDeleteBuffers(7, vbos);
    glDeleteBuffers(1, &instanceVbo_);
    // A variant that no draw has needed was not linked and still has the id 0.
    for (const MeshProgram& p : meshPrograms_)
        if (p.id) glDeleteProgram(p.id);
    for (unsigned p : {line_.id, rect_.id, text_.id, ui_.id, particle_.id, shadow_.id, sky_.id})
        glDeleteProgram(p);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

// resources

void GlBackend::createMesh(std::uint32_t slot, const MeshData& data) {
    // Slots are plain indices, so the vector grows to reach a new one; the reference below is
    // taken afterwards because growing may move the elements. An occupied slot needs destroyMesh
    // first, since the new names replace the stored ones.
    if (slot >= meshes_.size()) meshes_.resize(slot + 1);
    GpuMesh& m = meshes_[slot];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // Bound while m.vao is current, so the array remembers it and a draw has to bind the array
    // alone.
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
    // The per-instance attributes of kMeshVertex: matrices and colour step once per instance. They
    // get no pointers here, so bindInstances must run before the mesh is drawn.
    for (unsigned a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbinding protects the mesh from later index buffer bindings, which would otherwise be
    // recorded in its array.
    glBindVertexArray(0);
    m.indexCount = int(data.indices.size());
}

// A slot that is out of range or already free is left alone, so a repeated call does nothing. The
// slot is reset rather than erased, because erasing would renumber the meshes behind it.
void GlBackend::destroyMesh(std::uint32_t slot) {
    if (slot >= meshes_.size() || !meshes_[slot].vao) return;
    GpuMesh& m = meshes_[slot];
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
}

// Expects tightly packed RGBA, four bytes per pixel, with the top row first.
void GlBackend::createTexture(std::uint32_t slot, const Image& image) {
    if (slot >= textures_.size()) textures_.resize(slot + 1, 0);
    // GL's first row is the bottom one, so that uv (0, 0) is the image's bottom-left.
    std::vector<std::uint8_t> flipped(image.pixels.size());
    const size_t row = size_t(image.width) * 4;
    // In an image 3 rows high, GL's row 0 is taken from row 2, row 1 from row 1 and row 2 from row
    // 0.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.pixels[size_t(image.height - 1 - y) * row], row, &flipped[size_t(y) * row]);
    unsigned& t = textures_[slot];
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    // The minifying filter below reads mipmaps; without the full chain the texture would be
    // incomplete and could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // World-scaled textures produce coordinates far outside 0..1 and rely on this repetition.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// The 0 left in the slot marks it as free, for a second call as well as for the destructor.
void GlBackend::destroyTexture(std::uint32_t slot) {
    if (slot >= textures_.size() || !textures_[slot]) return;
    glDeleteTextures(1, &textures_[slot]);
    textures_[slot] = 0;
}

// Takes a texture handle as the frame's items carry it: 0 stands for no texture and 3 for
// textures_[2]. A nonzero handle must name an existing slot, as there is no range check. Unit 0 is
// active afterwards.
void GlBackend::bindTexture(std::uint32_t slotPlusOne) const {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, slotPlusOne ? textures_[slotPlusOne - 1] : 0);
}

// frame

void GlBackend::render(const Renderer::Frame& frame, FrameStats& stats) {
    // setViewport adds this to each rectangle, so it has to be set before any pass is drawn.
    gOrigin = frame.origin;
    glFrontFace(GL_CW); // left-handed world: fronts are clockwise on screen
    glCullFace(GL_BACK);
    // A framebuffer width of 0 means that the drawable fills the whole framebuffer.
    const glm::ivec2 framebuffer = frame.framebufferSize.x > 0 ? frame.framebufferSize : frame.drawableSize;
    // A 1920 x 1080 drawable at origin (0, 60) in a 1920 x 1200 framebuffer leaves 60 rows above
    // and below that no pass covers. The whole framebuffer is cleared, which needs the scissor
    // test off.
    if (framebuffer != frame.drawableSize || frame.origin != glm::ivec2(0)) {
        // The bars of a letterbox.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, framebuffer.x, framebuffer.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Both values are reset each frame so that, when no shadow map gets drawn, the passes do not
    // pick up the previous frame's.
    lightViewProjection_ = glm::mat4(1.0f);
    shadowsReady_ = false;
    // One map, fitted to the first pass's camera and filled from its opaque items, serves all
    // passes. It has to be finished before they draw, since they sample it.
    if (frame.atmosphere.shadows && !frame.passes.empty()) drawShadowMap(frame, frame.passes.front(), stats);
    // Stays on through the passes and the 2D items, so that clears and drawing keep to the
    // rectangle given to setViewport.
    glEnable(GL_SCISSOR_TEST);
    for (const Renderer::CameraPass& pass : frame.passes)
        drawPass(frame, pass, stats);
    draw2D(frame, stats);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Renders the depth of the opaque casters as the light sees them. It leaves its result in
// lightViewProjection_ and shadowsReady_; the flag is set at the very end, so after an early
// return the meshes use their variants without shadows.
void GlBackend::drawShadowMap(const Renderer::Frame& frame, const Renderer::CameraPass& pass,
                              FrameStats& stats) {
    const Atmosphere& air = frame.atmosphere;
    const int size = air.shadowMapSize;
    // The texture is created on first use and again when the requested size changes; the
    // framebuffer object is kept.
    if (!shadowFbo_ || shadowSize_ != size) {
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
        glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A sampler2DShadow needs the comparison mode: a lookup compares the given depth with the
        // stored one and returns 1 for lit where it is less or equal. Linear filtering blends four
        // such results.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // The framebuffer has depth only, so its colour draw and read buffers are turned off; GL
        // 3.3 can otherwise report it as incomplete. This is state of the framebuffer object and
        // need not be repeated per frame.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowComplete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        shadowSize_ = size;
    }
    // The outcome is remembered with the size, so an incomplete framebuffer is not rebuilt each
    // frame.
    if (!shadowComplete_) return;
    // The square follows the camera: centred where its view meets the ground (y = 0), or half the
    // square ahead of it when it looks up.
    const glm::mat4 cameraToWorld = glm::inverse(pass.camera.view);
    // The columns of the inverse view matrix are the camera's axes and position in the world; the
    // view looks along +Z, so column 2 is forward without a sign change.
    const glm::vec3 eye(cameraToWorld[3]), forward = glm::normalize(glm::vec3(cameraToWorld[2]));
    glm::vec3 focus = eye + forward * (air.shadowDistance * 0.5f);
    // From a height of 10 with forward.y = -0.5, the ground is 20 along the view. A flat view is
    // capped at shadowDistance. For a camera below the ground `along` is negative, and the default
    // focus stays.
    if (forward.y < -0.05f) {
        const float along = std::min(-eye.y / forward.y, air.shadowDistance);
        if (along > 0) focus = eye + forward * along;
    }
    // Without a direction the light shines straight down, the same choice as in drawPass, so that
    // shading and shadows agree.
    glm::vec3 direction =
        glm::length(frame.light.direction) > 0 ? frame.light.direction : glm::vec3(0, -1, 0);
    lightViewProjection_ = lightViewProjection(direction, focus, air.shadowDistance, size);
    const Frustum lightVolume = Frustum::fromViewProjection(lightViewProjection_);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glDisable(GL_SCISSOR_TEST);
    // Set directly rather than through setViewport, because the letterbox origin does not apply to
    // the map's own framebuffer.
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The depth clear below obeys this mask and would do nothing with it off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE); // both sides cast: thin boxes and open meshes keep their shadows
    // Pushes the stored depths away from the light, so that a lit surface does not shadow itself
    // through rounding; kMeshVertex biases the lookup in addition.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadow_.id);
    glUniformMatrix4fv(shadow_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection_));
    // Filtering keeps the order of opaqueOrder, so items with the same mesh that were neighbours
    // still form a run.
    casterOrder_.clear();
    for (std::uint32_t index : pass.opaqueOrder) {
        const Renderer::DrawItem& item = pass.opaque[index];
        // This `size` is the item's box and hides the map size of the outer scope.
        const glm::vec3 size = item.bounds.max - item.bounds.min;
        // Leaves out things that are wide in both horizontal directions, and a limit of 0 turns
        // the test off. With a limit of 20, a 50 x 50 floor casts nothing while a 50 x 1 wall
        // still does.
        const bool slab = air.shadowCasterMaxWidth > 0 && std::min(size.x, size.z) > air.shadowCasterMaxWidth;
        if (item.material.castShadows && !slab && isVisible(item.bounds, lightVolume))
            casterOrder_.push_back(index);
    }
    // Puts the casters in the buffer in the order of casterOrder_, so `first` below is also the
    // instance to start from.
    uploadInstances(pass.opaque, casterOrder_);
    // Only the mesh matters for depth, so runs may mix materials. Meshes A A B A take three draws,
    // as just neighbours are joined.
    for (std::size_t first = 0; first < casterOrder_.size();) {
        const std::uint32_t mesh = pass.opaque[casterOrder_[first]].mesh;
        std::size_t end = first + 1;
        while (end < casterOrder_.size() && pass.opaque[casterOrder_[end]].mesh == mesh)
            ++end;
        const GpuMesh& m = meshes_[mesh];
        glBindVertexArray(m.vao);
        bindInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(end - first));
        ++stats.drawCalls;
        stats.shadowCasters += int(end - first);
        first = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowsReady_ = true;
}

// Draws one camera's view. The caller has the scissor test on and any shadow map ready. Opaque
// meshes come first because they write the depth that everything after them is tested against.
void GlBackend::drawPass(const Renderer::Frame& frame, const Renderer::CameraPass& pass, FrameStats& stats) {
    const RenderCamera& cam = pass.camera;
    setViewport(cam.viewport);
    GLbitfield clear = 0;
    const Atmosphere& air = frame.atmosphere;
    // With the sky, a cleared screen starts in the horizon's colour, which the sky has at and below the
    // horizon: the gradient is drawn over the part above it only.
    const bool skyOverClear = air.sky && cam.clearColorBuffer;
    if (cam.clearColorBuffer) {
        if (skyOverClear)
            glClearColor(air.skyHorizon.r, air.skyHorizon.g, air.skyHorizon.b, 1.0f);
        else
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (cam.clearDepth) {
        glDepthMask(GL_TRUE); // the clear value stays GL's default, 1
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);

    glm::mat4 viewProjection = cam.viewProjection();
    MeshUniforms& mu = meshUniforms_;
    mu.viewProjection = viewProjection;
    mu.lightViewProjection = lightViewProjection_;
    // The shaders expect a unit vector, and normalising a zero one would give NaN, hence the
    // fallback.
    mu.lightDirection =
        glm::length(frame.light.direction) > 0 ? glm::normalize(frame.light.direction) : glm::vec3(0, -1, 0);
    mu.lightColor = frame.light.color * frame.light.intensity;
    mu.ambient = frame.ambient;
    mu.cameraPosition = glm::vec3(glm::inverse(cam.view)[3]);
    mu.fogColor = air.fogColor;
    // Passing the inverse length saves a division per pixel: fog from 20 to 120 gives 0.01, so a
    // point 70 away is half fogged. The lower limit of 0.001 prevents a division by zero and turns
    // an end at or before the start into an almost hard edge.
    mu.fogRange = {air.fogStart, 1.0f / std::max(air.fogEnd - air.fogStart, 0.001f)};
    mu.shadowStrength = air.shadowStrength;
    // The texture bit is missing here because it depends on the item; drawMeshes adds it per draw.
    mu.variant = (shadowsReady_ ? kShadowsVariant : 0) | (air.fog ? kFogVariant : 0);
    // A new stamp makes every mesh program's uniforms out of date, and useMeshProgram sends them
    // again when a program is next used.
    ++mu.stamp;
    glActiveTexture(GL_TEXTURE1);
    // Unit 1 is the one meshProgram assigns to uShadowMap. Unit 0 is made active again for the
    // ordinary textures.
    glBindTexture(GL_TEXTURE_2D, shadowsReady_ ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawMeshes(pass.opaque, pass.opaqueOrder, stats);

    // It must precede the transparent meshes: they write no depth, so a later sky would paint over
    // them.
    if (air.sky) drawSky(air, viewProjection, skyOverClear, stats);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque target leaves it opaque: 0.5 over 1
    // gives 0.5 + 1 x 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent things, lines and particles are still tested against the opaque depth but do not
    // hide one another through it.
    glDepthMask(GL_FALSE);
    drawMeshes(pass.transparent, pass.transparentOrder, stats);

    if (!pass.lines.empty()) {
        glUseProgram(line_.id);
        glUniformMatrix4fv(line_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        streamVertices(lineVao_, lineVbo_, pass.lines.data(), pass.lines.size());
        // Each two consecutive vertices form one separate segment.
        glDrawArrays(GL_LINES, 0, GLsizei(pass.lines.size()));
        ++stats.drawCalls;
    }
    if (!pass.particleBatches.empty()) drawParticles(pass, viewProjection, stats);
    // Restored because a depth clear in the next pass or frame depends on it.
    glDepthMask(GL_TRUE);
}

// Passing aboveHorizonOnly requires a colour buffer already cleared to the horizon's colour, since
// the rest of the screen is then not drawn. The function leaves culling off and depth writes
// disabled; drawPass and drawMeshes set both again.
void GlBackend::drawSky(const Atmosphere& air, const glm::mat4& viewProjection, bool aboveHorizonOnly,
                        FrameStats& stats) {
    // After the opaque meshes, at the far plane: only the pixels no mesh covers are shaded.
    const glm::mat4 inverse = glm::inverse(viewProjection);
    // The viewport's corners in 0..1, cut to where the view ray points up when the rest is cleared in
    // the horizon's colour. The ray's height varies linearly over the screen, so the cut is a line.
    std::vector<glm::vec2> corners = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (aboveHorizonOnly) {
        // The same ray as in kSkyVertex, so its sign matches the shader: positive means above the
        // horizon.
        auto height = [&](glm::vec2 c) {
            const glm::vec2 ndc = c * 2.0f - 1.0f;
            const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1),
                            farPoint = inverse * glm::vec4(ndc, 1, 1);
            return farPoint.y / farPoint.w - nearPoint.y / nearPoint.w;
        };
        std::vector<glm::vec2> cut;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
            const float ha = height(a), hb = height(b);
            if (ha > 0) cut.push_back(a);
            // The edge crosses the horizon at the share ha / (ha - hb): heights 3 and -1 cross at
            // 0.75. The signs differ here, so the divisor is not 0. A level camera turns the
            // square into (1, 0.5), (1, 1), (0, 1), (0, 0.5).
            if ((ha > 0) != (hb > 0)) cut.push_back(a + (b - a) * (ha / (ha - hb)));
        }
        corners = std::move(cut);
    }
    if (corners.size() < 3) return; // no sky above the horizon on the screen
    skyCorners_.clear();
    // The shape is convex, so a fan from its first corner covers it: four corners give two
    // triangles, five give three.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        for (glm::vec2 c : {corners[0], corners[i], corners[i + 1]})
            skyCorners_.insert(skyCorners_.end(), {c.x, c.y});
    glUseProgram(sky_.id);
    glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.top, 1, glm::value_ptr(air.skyTop));
    glUniform3fv(sky_.horizon, 1, glm::value_ptr(air.skyHorizon));
    // Keeps the exponent above 0, as pow(0, 0) is undefined in GLSL and the horizon has height 0.
    glUniform1f(sky_.curve, std::max(air.skyCurve, 0.01f));
    // The sky's depth is exactly 1, the cleared value, which GL_LESS would reject everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The corners run counter-clockwise and would be culled as back faces.
    glDisable(GL_CULL_FACE);
    streamVertices(skyVao_, skyVbo_, skyCorners_.data(), skyCorners_.size());
    // skyCorners_ holds single floats, two per point.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(skyCorners_.size() / 2));
    ++stats.drawCalls;
    glDepthFunc(GL_LESS);
}

// Draws all batches of a pass in their given order from one upload. The depth test is left as the
// caller set it.
void GlBackend::drawParticles(const Renderer::CameraPass& pass, const glm::mat4& viewProjection,
                              FrameStats& stats) {
    glm::mat4 cameraToWorld = glm::inverse(pass.camera.view);
    // The camera's right and up axes in the world; normalised, so a scaled view matrix does not
    // change the particles' size.
    glm::vec3 right = glm::normalize(glm::vec3(cameraToWorld[0])),
              up = glm::normalize(glm::vec3(cameraToWorld[1]));
    glUseProgram(particle_.id);
    glUniformMatrix4fv(particle_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(particle_.right, 1, glm::value_ptr(right));
    glUniform3fv(particle_.up, 1, glm::value_ptr(up));
    streamVertices(particleVao_, particleVbo_, pass.particles.data(), pass.particles.size());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const Renderer::ParticleBatch& b : pass.particleBatches) {
        // Additive particles add their colour weighted by alpha and leave the target's alpha
        // untouched; the others blend like the transparent meshes.
        if (b.blend == ParticleBlend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(particle_.useTexture, b.texture ? 1 : 0);
        bindTexture(b.texture);
        // GL 3.3 has no draw call that starts at a given instance, so the attribute pointers are
        // moved instead: a batch whose `first` is 100 starts 100 quads into the buffer. The
        // pointers refer to particleVbo_, still bound from streamVertices.
        auto base = static_cast<std::size_t>(b.first) * sizeof(ParticleQuad);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad),
                              reinterpret_cast<void*>(base + offsetof(ParticleQuad, position)));
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad),
                              reinterpret_cast<void*>(base + offsetof(ParticleQuad, size)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad),
                              reinterpret_cast<void*>(base + offsetof(ParticleQuad, color)));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(b.count));
        ++stats.drawCalls;
    }
    // The additive factors of a last batch should not leak into what is drawn next.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Writes one record per entry of `order`, so record i belongs to items[order[i]]. A record is 16
// floats of model matrix, 9 of normal matrix and 4 of colour, 29 in all; kInstanceFloats and the
// offsets in bindInstances have to agree with that. The next call replaces the contents, so draws
// from them must be issued before it.
void GlBackend::uploadInstances(const std::vector<Renderer::DrawItem>& items,
                                const std::vector<std::uint32_t>& order) {
    instances_.resize(order.size() * kInstanceFloats);
    float* out = instances_.data();
    for (std::uint32_t index : order) {
        const Renderer::DrawItem& item = items[index];
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
        // stretching X by 2 scales the normal's X by 0.5. The shader normalises the result.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        out = std::copy_n(glm::value_ptr(item.model), 16, out);
        out = std::copy_n(glm::value_ptr(normal), 9, out);
        out = std::copy_n(glm::value_ptr(item.material.color), 4, out);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(float)), instances_.data(),
                 GL_STREAM_DRAW);
}

// Makes record `first` the instance 0 of the next draw, by offsetting the pointers. They are
// stored in the bound vertex array, so the mesh's array must be bound before the call, and the
// call repeated for each run.
void GlBackend::bindInstances(std::size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // With 29 floats per record the stride is 116 bytes, so first = 2 starts at byte 232.
    const std::size_t stride = kInstanceFloats * sizeof(float), base = first * stride;
    // A matrix attribute takes one location per column: 3 to 6 for the model matrix, 7 to 9 for
    // the normal matrix, which starts after the first 16 floats.
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    for (unsigned c = 0; c < 3; ++c)
        glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<void*>(base + (16 + c * 3) * sizeof(float)));
    // The colour follows both matrices: 16 + 9 = 25.
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                          reinterpret_cast<void*>(base + 25 * sizeof(float)));
}

// Returns the program for a combination of variant bits, which is also its index, and links it on
// first request. That can happen in the middle of a frame and throws RenderError if it fails. A
// program that already exists is returned without being put in use.
GlBackend::MeshProgram& GlBackend::meshProgram(int variant) {
    MeshProgram& p = meshPrograms_[variant];
    if (p.id) return p;
    std::string defines;
    // Each define needs its own newline, as the pieces are joined without separators.
    if (variant & kTextureVariant) defines += "#define TEXTURE\n";
    if (variant & kShadowsVariant) defines += "#define SHADOWS\n";
    if (variant & kFogVariant) defines += "#define FOG\n";
    p.id = link(kMeshVertex, kMeshFragment, "mesh", defines);
    auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.viewProjection = u("uViewProjection");
    p.lit = u("uLit");
    p.lightDirection = u("uLightDirection");
    p.lightColor = u("uLightColor");
    p.ambient = u("uAmbient");
    p.lightViewProjection = u("uLightViewProjection");
    p.worldUv = u("uWorldUv");
    p.shadowStrength = u("uShadowStrength");
    p.fogColor = u("uFogColor");
    p.fogRange = u("uFogRange");
    p.cameraPosition = u("uCameraPosition");
    // Works because link leaves the new program in use. A sampler keeps its unit, so once is
    // enough; variants without SHADOWS have no such uniform.
    if (int shadowMap = u("uShadowMap"); shadowMap >= 0) glUniform1i(shadowMap, 1);
    return p;
}

// Puts the variant in use and brings its per-pass uniforms up to date. Those set per run, uLit and
// uWorldUv, are left to drawMeshes.
const GlBackend::MeshProgram& GlBackend::useMeshProgram(int variant) {
    MeshProgram& p = meshProgram(variant);
    glUseProgram(p.id);
    const MeshUniforms& mu = meshUniforms_;
    // Uniform values stay with their program, so switching back and forth between variants within
    // a pass uploads them once per variant.
    if (p.stamp == mu.stamp) return p;
    p.stamp = mu.stamp;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(mu.viewProjection));
    glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE, glm::value_ptr(mu.lightViewProjection));
    glUniform3fv(p.lightDirection, 1, glm::value_ptr(mu.lightDirection));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(mu.lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(mu.ambient));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(mu.cameraPosition));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(mu.fogColor));
    glUniform2fv(p.fogRange, 1, glm::value_ptr(mu.fogRange));
    glUniform1f(p.shadowStrength, mu.shadowStrength);
    return p;
}

// Draws the items in exactly the given order and joins only neighbours, so an order chosen for
// blending is kept. Blending, depth state and meshUniforms_ must be set beforehand.
void GlBackend::drawMeshes(const std::vector<Renderer::DrawItem>& items,
                           const std::vector<std::uint32_t>& order, FrameStats& stats) {
    if (order.empty()) return;
    uploadInstances(items, order);
    // Runs of the same mesh, texture and state (the opaque order groups them) are one instanced draw.
    int culling = -1, lit = -1;
    std::uint32_t boundTexture = UINT32_MAX;
    const MeshProgram* program = nullptr;
    for (std::size_t first = 0; first < order.size();) {
        const Renderer::DrawItem& head = items[order[first]];
        // Compares what has to be the same for a whole draw call. Model matrix and colour may
        // differ, as they are read per instance.
        auto same = [&](const Renderer::DrawItem& o) {
            return o.mesh == head.mesh && o.texture == head.texture && o.material.lit == head.material.lit &&
                   o.material.doubleSided == head.material.doubleSided &&
                   o.material.textureWorldScale == head.material.textureWorldScale;
        };
        std::size_t end = first + 1;
        while (end < order.size() && same(items[order[end]]))
            ++end;
        const GpuMesh& m = meshes_[head.mesh];
        glBindVertexArray(m.vao);
        bindInstances(first);
        const MeshProgram& wanted =
            useMeshProgram(meshUniforms_.variant | (head.texture ? kTextureVariant : 0));
        if (&wanted != program) {
            program = &wanted;
            // uLit is stored per program, so a switch makes the known value void. Culling and the
            // bound texture belong to the context and survive it.
            lit = -1;
        }
        if (head.texture != boundTexture) {
            bindTexture(head.texture);
            boundTexture = head.texture;
        }
        int wantCulling = head.material.doubleSided ? 0 : 1;
        if (wantCulling != culling) {
            (wantCulling ? glEnable : glDisable)(GL_CULL_FACE);
            culling = wantCulling;
        }
        glm::vec2 scale = head.material.textureWorldScale;
        // A scale counts only if both parts are positive. The shader tests just x, so both are
        // zeroed: (2, 0) passed on as it is would divide by zero in v.
        if (!(scale.x > 0 && scale.y > 0)) scale = glm::vec2(0);
        glUniform2fv(program->worldUv, 1, glm::value_ptr(scale));
        if (int wantLit = head.material.lit ? 1 : 0; wantLit != lit) {
            glUniform1i(program->lit, wantLit);
            lit = wantLit;
        }
        const auto count = GLsizei(end - first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        // A mesh of 36 indices drawn 50 times counts as 12 x 50 = 600 triangles.
        stats.triangles += m.indexCount / 3 * int(count);
        first = end;
    }
}

// Items are painted in list order without a depth test, so later ones cover earlier ones. The
// program and texture are set again for each item because neighbouring items may be of different
// kinds.
void GlBackend::draw2D(const Renderer::Frame& frame, FrameStats& stats) {
    if (frame.items2D.empty()) return;
    Viewport full{0, 0, float(frame.drawableSize.x), float(frame.drawableSize.y)}; // plus the origin
    setViewport(full);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glm::vec2 screen(frame.drawableSize);
    std::vector<float> vertices;
    for (const Renderer::Item2D& item : frame.items2D) {
        // UI batches take their texture from the frame's atlas, not from the item.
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
            // Skips an empty text before anything is uploaded or counted as a draw call.
            if (item.glyphCount == 0) continue;
            vertices.clear();
            for (size_t g = item.firstGlyph; g < item.firstGlyph + item.glyphCount; ++g) {
                const GlyphQuad& q = frame.glyphs[g];
                // Six vertices of x, y, u, v: the triangles min-min, max-min, max-max and min-min,
                // max-max, min-max. The atlas coordinates follow the same corners.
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
            streamVertices(textVao_, textVbo_, vertices.data(), vertices.size());
            // Four floats make one vertex, so one glyph's 24 floats give 6.
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 4));
        }
        ++stats.drawCalls;
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Draws one batch of quads. For items of this kind firstGlyph and glyphCount count entries of
// frame.uiVertices, four to a quad, not glyphs. draw2D has already set the program, screen size
// and atlas.
void GlBackend::drawUi(const Renderer::Frame& frame, const Renderer::Item2D& item) {
    const std::size_t quads = item.glyphCount / 4;
    // Must come before the index buffer is touched, since that binding goes into the array bound
    // at the time.
    glBindVertexArray(uiVao_);
    if (quads > uiIndexQuads_) {
        // The index pattern is the same for any content, so the buffer is rewritten only when it
        // is too small, and at least doubles then: with room for 100 quads, a batch of 130 makes
        // it 200.
        std::size_t capacity = std::max<std::size_t>(quads, uiIndexQuads_ * 2);
        std::vector<std::uint32_t> indices(capacity * 6);
        for (std::uint32_t q = 0; q < capacity; ++q) {
            // Quad 1 has the vertices 4 to 7 and gets 4, 5, 6 and 4, 6, 7.
            const std::uint32_t b = q * 4, pattern[] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(std::begin(pattern), std::end(pattern), &indices[q * 6]);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        uiIndexQuads_ = capacity;
    }
    // Just this item's vertices are uploaded, so they start at 0 and the shared indices fit
    // without an offset.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads * 4 * sizeof(UiVertex)),
                 &frame.uiVertices[item.firstGlyph], GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
}

// Returns the given rectangle with its top row first, as createTexture expects images. The origin
// counts from the framebuffer's bottom-left corner.
Image GlBackend::readPixels(glm::ivec2 origin, glm::ivec2 size) const {
    Image image{size.x, size.y, std::vector<std::uint8_t>(size_t(size.x) * size.y * 4)};
    // Nothing to read, so GL is not called and no element of an empty vector is addressed.
    if (image.empty()) return image;
    std::vector<std::uint8_t> raw(image.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads what has been drawn but not yet shown; after a buffer swap the back buffer's contents
    // are undefined, so the call belongs before it.
    glReadBuffer(GL_BACK);
    glReadPixels(origin.x, origin.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = size_t(size.x) * 4;
    // GL delivers the bottom row first, so the rows are reversed: of 3 rows, the image's row 0 is
    // taken from row 2.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&raw[size_t(size.y - 1 - y) * row], row, &image.pixels[size_t(y) * row]);
    return image;
}

} // namespace engine
