#include "engine/renderer/textureInstance.h"

#include <algorithm>

namespace RIR
{
namespace RENDERING
{
namespace INSTANCING
{

textureInstance::textureInstance(CORE::textureStorage* storage) : textureResourceInstance(storage) {}

textureInstance::textureInstance() : textureResourceInstance(nullptr) {}

void textureInstance::set(bool newEnable, TEXTURE_ACTIVE newUnit, const std::string& textureId, APPLY_MODE apply,
                          WRAP_MODE s, WRAP_MODE t, const CORE::color& colour, COMBINE_FUNC funcRGB,
                          COMBINE_FUNC funcAlpha, COMBINE_SRC srcRGB0, COMBINE_SRC srcRGB1, COMBINE_SRC srcRGB2,
                          COMBINE_SRC srcAlpha0, COMBINE_SRC srcAlpha1, COMBINE_SRC srcAlpha2, COMBINE_OP opRGB0,
                          COMBINE_OP opRGB1, COMBINE_OP opRGB2, COMBINE_OP opAlpha0, COMBINE_OP opAlpha1,
                          COMBINE_OP opAlpha2, COMBINE_SCALE newScaleRGB, COMBINE_SCALE newScaleAlpha)
{
    enable = newEnable;
    unit = newUnit;
    applyMode = apply;
    wrapS = s;
    wrapT = t;
    envColor = colour;
    combineRGB = funcRGB;
    combineAlpha = funcAlpha;
    srcRGB[0] = srcRGB0;
    srcRGB[1] = srcRGB1;
    srcRGB[2] = srcRGB2;
    srcAlpha[0] = srcAlpha0;
    srcAlpha[1] = srcAlpha1;
    srcAlpha[2] = srcAlpha2;
    opRGB[0] = opRGB0;
    opRGB[1] = opRGB1;
    opRGB[2] = opRGB2;
    opAlpha[0] = opAlpha0;
    opAlpha[1] = opAlpha1;
    opAlpha[2] = opAlpha2;
    scaleRGB = newScaleRGB;
    scaleAlpha = newScaleAlpha;
    connectToResourceStorage(textureId);
}

void textureInstance::clone(textureInstance& target) const
{
    target.textureTransform.world().setValue(textureTransform.world().cV());
    target.enable = enable;
    target.unit = unit;
    target.wrapS = wrapS;
    target.wrapT = wrapT;
    target.applyMode = applyMode;
    target.envColor = envColor;
    target.combineRGB = combineRGB;
    target.combineAlpha = combineAlpha;
    std::copy(std::begin(srcRGB), std::end(srcRGB), target.srcRGB);
    std::copy(std::begin(srcAlpha), std::end(srcAlpha), target.srcAlpha);
    std::copy(std::begin(opRGB), std::end(opRGB), target.opRGB);
    std::copy(std::begin(opAlpha), std::end(opAlpha), target.opAlpha);
    target.scaleRGB = scaleRGB;
    target.scaleAlpha = scaleAlpha;
}

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
