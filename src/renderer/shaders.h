#pragma once
// The renderer's shader bodies (no version line: see shader_program.h). They keep to what both
// GLSL 3.30 core and GLSL ES 3.00 accept: explicit attribute and output locations, precision
// statements, no texture2D, no fixed-function names.

namespace tc::renderer::shaders {

// Lit, fogged, instanced meshes. Per vertex: position, normal, sway weight; per instance: the
// model matrix (4 columns), colour, and (emission, sway phase).
inline constexpr const char* kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aSway;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec2 iExtra;
uniform mat4 uViewProjection;
uniform float uTime;
uniform vec3 uSway;  // amount, swings per second, wave height
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out float vEmission;
void main() {
    vec3 p = aPosition;
    float phase = 6.2831853 * uSway.y * uTime + iExtra.y;
    p.x += uSway.x * aSway * sin(phase - (1.0 - aSway) * 1.5);
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(p, 1.0);
    vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                       dot(iModel2.xyz, iModel2.xyz));
    vec3 n = mat3(model) * (aNormal / max(scale2, vec3(1e-8)));
    if (uSway.z > 0.0) {
        float a = world.x * 0.9 + uTime * 1.3;
        float b = world.z * 0.7 - uTime * 0.9;
        world.y += uSway.z * aSway * 0.5 * (sin(a) + sin(b));
        n = vec3(-uSway.z * 0.45 * cos(a), 1.0, -uSway.z * 0.35 * cos(b));
    }
    vWorld = world.xyz;
    vNormal = n;
    vColor = iColor;
    vEmission = iExtra.x;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in float vEmission;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;
uniform vec4 uFogColor;
uniform float uFogDensity;
uniform vec4 uTint;
layout(location = 0) out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
    vec3 c = mix(lit, vColor.rgb, clamp(vEmission, 0.0, 1.0));
    float d = uFogDensity * length(vWorld - uCameraPosition);
    c = mix(uFogColor.rgb, c, exp(-d * d));
    c = mix(c, c * uTint.rgb, uTint.a);
    oColor = vec4(c, vColor.a);
}
)";

// Ribbons (the rope): world positions, one colour, fogged like the meshes.
inline constexpr const char* kLineVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
out vec3 vWorld;
void main() {
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(
precision highp float;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform float uFogDensity;
uniform vec4 uTint;
layout(location = 0) out vec4 oColor;
void main() {
    float d = uFogDensity * length(vWorld - uCameraPosition);
    vec3 c = mix(uFogColor.rgb, uColor.rgb, exp(-d * d));
    c = mix(c, c * uTint.rgb, uTint.a);
    oColor = vec4(c, uColor.a);
}
)";

// The vignette: one triangle over the viewport, darkening towards the corners.
inline constexpr const char* kVignetteVertex = R"(
precision highp float;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kVignetteFragment = R"(
precision highp float;
in vec2 vUv;
uniform float uIntensity;
layout(location = 0) out vec4 oColor;
void main() {
    float r = length(vUv - vec2(0.5)) * 1.4142;
    oColor = vec4(0.0, 0.0, 0.0, uIntensity * smoothstep(0.35, 1.0, r));
}
)";

// The interface: Dear ImGui's vertices (pixel position, atlas or picture coordinates, colour)
// tinting a texture, in drawable pixels with y down.
inline constexpr const char* kInterfaceVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* kInterfaceFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace tc::renderer::shaders
