#include "app/documents/orthoWorkSheet.h"

#include "common/case/modelSet.h"

#include <gtest/gtest.h>

using RIR::MATH::matrix4;

namespace
{

struct counter
{
    void onRender(void*) { ++calls; }
    int calls = 0;
};

RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> renderDelegate(counter& c)
{
    return RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>(
        new RIR::SYSTEM::delegate1(RIR::SYSTEM::delegate1::create<&counter::onRender>(&c, nullptr)));
}

matrix4<float> translation(float z)
{
    matrix4<float> m;
    m.setTranslate(0.0f, 0.0f, z);
    return m;
}

} // namespace

// A derived set becomes the working set, draws through its delegate, counts its local origin as done
// and takes set 0's open-mouth transforms only where set 0 has them.
TEST(orthoWorkSheetDerivedSet, theNewSetIsTheWorkingSetWithItsDelegateAndSetZerosOpenMouthTransforms)
{
    for (const bool scansHaveTransforms : {true, false})
    {
        orthoWorkSheet sheet;
        if (scansHaveTransforms)
            sheet.getModelSet(0)->setOpenMouthTransforms(translation(-8.0f), translation(8.0f));
        counter drawn;
        const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> draw = renderDelegate(drawn);
        sheet.addDerivedModelSet(draw);
        sheet.addDerivedModelSet(draw);

        ASSERT_EQ(sheet.getModelSetCount(), 3u);
        EXPECT_EQ(sheet.getWorkingSetIndex(), 2);
        modelSet* derived = sheet.getModelSet(2);
        EXPECT_TRUE(derived->isLocalOrigoDone());
        EXPECT_FALSE(sheet.getModelSet(0)->isLocalOrigoDone());
        ASSERT_EQ(derived->delegateRef.get(), draw.get());
        derived->delegateRef->invoke(static_cast<const void*>(nullptr));
        EXPECT_EQ(drawn.calls, 1);
        EXPECT_EQ(derived->hasOpenMouthTransforms(), scansHaveTransforms);
        const float upperZ = derived->getOpenMouthUpperTransform()[3][2];
        const float lowerZ = derived->getOpenMouthLowerTransform()[3][2];
        EXPECT_FLOAT_EQ(upperZ, scansHaveTransforms ? -8.0f : 0.0f);
        EXPECT_FLOAT_EQ(lowerZ, scansHaveTransforms ? 8.0f : 0.0f);
    }
}
