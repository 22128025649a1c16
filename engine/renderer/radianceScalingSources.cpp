#include "engine/renderer/radianceScalingSources.h"

namespace RIR
{
namespace RENDERING
{

const std::string bufferPassVertexSource = R"(#version 120
varying vec3 normal;
varying vec3 view;
varying float depth;
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    view = -eye.xyz;
    normal = gl_NormalMatrix * gl_Normal;
    depth = log(-eye.z);
    gl_Position = ftransform();
}
)";

const std::string bufferPassFragmentSource = R"(#version 120
#extension GL_ARB_draw_buffers : enable
varying vec3 normal;
varying vec3 view;
varying float depth;
void main()
{
    const float eps = 0.01;
    const float foreshortening = 0.4;
    vec3 n = normalize(normal);
    float gs = n.z < eps ? 1.0 / eps : 1.0 / n.z;
    gs = pow(gs, foreshortening);
    gl_FragData[0] = vec4(-n.x * gs, -n.y * gs, depth, 1.0);
    gl_FragData[1] = vec4(n, gl_FragCoord.z);
}
)";

const std::string scalingPassVertexSource = R"(#version 120
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
)";

const std::string scalingPassFragmentSource = R"(#version 120
#extension GL_EXT_gpu_shader4 : enable
uniform sampler2D grad;
uniform sampler2D norm;
uniform sampler2D convexLS;
uniform sampler2D concavLS;
uniform float sw;
uniform float sh;
uniform float enhancement;
uniform float transition;
uniform bool enabled;
uniform bool invert;
uniform int display;
uniform bool twoLS;

// Neighbours of the pixel in the gradient buffer: left, right, upper and lower.
vec4 C, D, E, B, G;
float w;

float silhouette(vec4 neighbour, float centre)
{
    return smoothstep(0.96, 0.97, max(1.0 - abs(neighbour.z - centre), 0.9));
}

void readNeighbourhood()
{
    vec2 t = gl_TexCoord[0].st;
    C = texture2D(grad, t);
    D = texture2D(grad, t + vec2(-sw, 0.0));
    E = texture2D(grad, t + vec2(sw, 0.0));
    B = texture2D(grad, t + vec2(0.0, sh));
    G = texture2D(grad, t + vec2(0.0, -sh));
    vec4 A = texture2D(grad, t + vec2(-sw, sh));
    vec4 F = texture2D(grad, t + vec2(sw, sh));
    vec4 H = texture2D(grad, t + vec2(-sw, -sh));
    vec4 I = texture2D(grad, t + vec2(sw, -sh));
    float c = C.z;
    w = (silhouette(A, c) + silhouette(B, c) + silhouette(D, c) + silhouette(E, c) + silhouette(F, c) +
         silhouette(G, c) + silhouette(H, c) + silhouette(I, c)) / 8.0;
}

float tanhOf(float v, float e)
{
    float x = clamp(v * 15.0 * e / 3.11622, -10.0, 10.0);
    float t = exp(-2.0 * x);
    return clamp((1.0 - t) / (1.0 + t), -1.0, 1.0);
}

float curvature(float strength)
{
    float xx = E.x - D.x;
    float yy = B.y - G.y;
    float k = tanhOf(-(xx + yy) / 2.0, strength) * max(w - 0.5, 0.0);
    return invert ? -k : k;
}

float warp(float v, float k)
{
    const float alpha = 0.1;
    float b = exp(-k);
    return (alpha * b + v * (1.0 - alpha - alpha * b)) / (alpha + v * (b - alpha - alpha * b));
}

vec4 lambertian(vec3 n, float k)
{
    vec3 l = normalize(gl_LightSource[0].position.xyz);
    float c = max(dot(n, l), 0.0);
    if (enabled)
        c *= warp(c, k);
    vec4 kd = gl_FrontMaterial.diffuse;
    return vec4(kd.rgb * c, kd.a);
}

vec4 litSphere(vec3 n, float k)
{
    vec2 at = n.xy * 0.5 + 0.5;
    vec4 colour = texture2D(convexLS, at);
    if (twoLS)
        colour = mix(texture2D(concavLS, at), colour, smoothstep(0.3, 0.7, curvature(transition) / 2.0 + 0.5));
    if (enabled)
        colour.rgb *= warp(length(colour.rgb), k);
    return colour;
}

vec4 colouredCurvature(float k)
{
    const float threshold = 0.02;
    if (w < 1.0)
        return vec4(0.2, 0.2, 0.2, 1.0);
    if (k < -threshold)
        return vec4(mix(vec3(0.6, 0.2, 0.2), vec3(0.8, 0.1, 0.1), -k), 1.0);
    if (k > threshold)
        return vec4(mix(vec3(0.2, 0.2, 0.6), vec3(0.1, 0.1, 0.8), k), 1.0);
    return vec4(0.7, 0.7, 0.2, 1.0);
}

void main()
{
    vec4 stored = texture2D(norm, gl_TexCoord[0].st);
    vec3 n = stored.xyz;
    if (dot(n, n) == 0.0)
        discard;
    readNeighbourhood();
    float k = curvature(enhancement);
    gl_FragDepth = stored.w;
    if (display == 1)
        gl_FragColor = litSphere(n, k);
    else if (display == 2)
        gl_FragColor = colouredCurvature(k);
    else if (display == 3)
        gl_FragColor = vec4(vec3(k / 2.0 + 0.5 - (1.0 - w)), 1.0);
    else
        gl_FragColor = lambertian(n, k);
}
)";

} // namespace RENDERING
} // namespace RIR
