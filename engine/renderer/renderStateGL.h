// The OpenGL constants of the render-state enumerations, for the renderer that applies the states.
// A value outside an enumeration's table gives glNoConstant (GL_INVALID_ENUM), which OpenGL refuses
// instead of acting on it.
#pragma once

#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/textureInstance.h"

namespace RIR
{
namespace RENDERING
{
namespace RENDERSTATE
{

constexpr unsigned int glNoConstant = 0x0500;

unsigned int toGL(alphastate::ALPHA_FUNC func);
unsigned int toGL(zbufferstate::DEPTH_FUNC func);
unsigned int toGL(blendstate::SRC_BLEND factor);
unsigned int toGL(blendstate::DST_BLEND factor);
unsigned int toGL(cullstate::FRONT_FACE_MODE mode);
unsigned int toGL(wireframestate::FILL_MODE mode);
// GL_CLIP_PLANE0 to GL_CLIP_PLANE5.
unsigned int toGL(clipPlanestate::CLIP_PLANE plane);
// CM_OFF has no constant: it turns colour material off.
unsigned int toGL(colorMaterialstate::COLOR_MATERIAL mode);
unsigned int toGL(colorMaterialstate::FACE_MATERIAL face);
unsigned int toGL(fogState::FOG_MODE mode);
// The fog quality hint.
unsigned int toGL(fogState::FOG_TYPE type);
// Texture environments: 0 clamp, 1 repeat, 2 clamp to edge, 3 clamp to border, as the texture state
// names them.
unsigned int toGL(INSTANCING::textureInstance::WRAP_MODE mode);
unsigned int toGL(INSTANCING::textureInstance::APPLY_MODE mode);
unsigned int toGL(INSTANCING::textureInstance::COMBINE_FUNC func);
unsigned int toGL(INSTANCING::textureInstance::COMBINE_SRC source);
unsigned int toGL(INSTANCING::textureInstance::COMBINE_OP operand);
// The factor 1, 2 or 4; 0 for a value outside the table.
float toGLScale(INSTANCING::textureInstance::COMBINE_SCALE scale);
// GL_LIGHT0 to GL_LIGHT7 for the light indices 0 to 7.
unsigned int glLightSource(unsigned int lightIndex);

} // namespace RENDERSTATE
} // namespace RENDERING
} // namespace RIR
