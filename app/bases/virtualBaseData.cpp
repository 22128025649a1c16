#include "app/bases/virtualBaseData.h"

virtualBaseData::virtualBaseData()
{
    onNew();
}

// The members go in reverse order: the base models, the loops, the trimmed arches, the outlines.
virtualBaseData::~virtualBaseData() = default;

void virtualBaseData::onNew()
{
    for (unsigned arch = 0; arch < ARCHES; ++arch)
    {
        outline[arch].clear();
        trimmedArch[arch].clear();
        outlineVertices[arch].clear();
        baseModel[arch].clear();
        openMouthTransform[arch] = RIR::MATH::matrix4<float>();
    }
}
