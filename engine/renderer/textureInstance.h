// The texture-unit state: binds a texture of the texture storage to one texture unit, with the
// fixed-function texture-environment settings and a texture matrix, for the nodes below it. The renderer's
// setTextureState applies it.
#pragma once

#include "engine/renderer/renderState.h"
#include "engine/renderer/resourceInstance.h"
#include "engine/renderer/textureStorage.h"
#include "engine/renderer/transformState.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace RENDERING
{
namespace INSTANCING
{

using textureResourceInstance =
    CORE::resourceInstance<CORE::textureStorage, CORE::sharedResourceClient<SYSTEM::sharedPointer<TEXTURE::texture>>,
                           SYSTEM::sharedPointer<TEXTURE::texture>>;

class textureInstance : public RENDERSTATE::renderstate, public textureResourceInstance
{
public:
    // Texture unit, 0 to 32; the state occupies render-state slot 40 + unit.
    using TEXTURE_ACTIVE = std::int32_t;
    enum APPLY_MODE : std::int32_t
    {
        AM_REPLACE = 0,
        AM_DECAL = 1,
        AM_MODULATE = 2,
        AM_BLEND = 3,
        AM_ADD = 4,
        // Only then are the combine members used.
        AM_COMBINE = 5,
    };
    enum WRAP_MODE : std::int32_t
    {
        WM_CLAMP = 0,
        WM_REPEAT = 1,
        WM_CLAMP_TO_EDGE = 2,
        WM_CLAMP_TO_BORDER = 3,
    };
    enum COMBINE_FUNC : std::int32_t
    {
        CF_REPLACE = 0,
        CF_MODULATE = 1,
        CF_ADD = 2,
        CF_ADD_SIGNED = 3,
        CF_SUBTRACT = 4,
        CF_INTERPOLATE = 5,
        CF_DOT3_RGB = 6,
        CF_DOT3_RGBA = 7,
    };
    enum COMBINE_SRC : std::int32_t
    {
        CS_TEXTURE = 0,
        CS_PRIMARY_COLOR = 1,
        CS_CONSTANT = 2,
        CS_PREVIOUS = 3,
    };
    enum COMBINE_OP : std::int32_t
    {
        CO_SRC_COLOR = 0,
        CO_ONE_MINUS_SRC_COLOR = 1,
        CO_SRC_ALPHA = 2,
        CO_ONE_MINUS_SRC_ALPHA = 3,
    };
    enum COMBINE_SCALE : std::int32_t
    {
        CSC_1 = 0,
        CSC_2 = 1,
        CSC_4 = 2,
    };

    // Everything 0 or false, the texture matrix the identity; storage may be null (nothing connects).
    explicit textureInstance(CORE::textureStorage* storage);
    textureInstance();
    textureInstance(const textureInstance& other) = default;
    textureInstance& operator=(const textureInstance& other) = default;
    ~textureInstance() override = default;

    // Stores every setting and connects to the texture id of the storage (an empty or unknown id leaves
    // the instance unconnected).
    void set(bool enable, TEXTURE_ACTIVE unit, const std::string& textureId, APPLY_MODE apply, WRAP_MODE wrapS,
             WRAP_MODE wrapT, const CORE::color& envColor, COMBINE_FUNC combineRGB, COMBINE_FUNC combineAlpha,
             COMBINE_SRC srcRGB0, COMBINE_SRC srcRGB1, COMBINE_SRC srcRGB2, COMBINE_SRC srcAlpha0,
             COMBINE_SRC srcAlpha1, COMBINE_SRC srcAlpha2, COMBINE_OP opRGB0, COMBINE_OP opRGB1, COMBINE_OP opRGB2,
             COMBINE_OP opAlpha0, COMBINE_OP opAlpha1, COMBINE_OP opAlpha2, COMBINE_SCALE scaleRGB,
             COMBINE_SCALE scaleAlpha);
    // The texture matrix (with notification) and every setting; the target's connection stays.
    void clone(textureInstance& target) const;
    RENDER_STATE renderStateId() const { return slotInRange(RS_TEXTURE, std::uint32_t(unit)); }
    void render(RENDERING::renderingContext* context) override { renderInSlot(context, renderStateId()); }
    // The texture drawn with, null when not connected.
    TEXTURE::texture* getTexture() const { return getSharedResource().get(); }

    RENDERING::transformState textureTransform;
    bool enable = false;
    TEXTURE_ACTIVE unit = 0;
    WRAP_MODE wrapS = WM_CLAMP;
    WRAP_MODE wrapT = WM_CLAMP;
    APPLY_MODE applyMode = AM_REPLACE;
    CORE::color envColor;
    COMBINE_FUNC combineRGB = CF_REPLACE;
    COMBINE_FUNC combineAlpha = CF_REPLACE;
    COMBINE_SRC srcRGB[3] = {CS_TEXTURE, CS_TEXTURE, CS_TEXTURE};
    COMBINE_SRC srcAlpha[3] = {CS_TEXTURE, CS_TEXTURE, CS_TEXTURE};
    COMBINE_OP opRGB[3] = {CO_SRC_COLOR, CO_SRC_COLOR, CO_SRC_COLOR};
    COMBINE_OP opAlpha[3] = {CO_SRC_COLOR, CO_SRC_COLOR, CO_SRC_COLOR};
    COMBINE_SCALE scaleRGB = CSC_1;
    COMBINE_SCALE scaleAlpha = CSC_1;
};

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
