// The main window with a case of two synthetic arches (the upper one 12 above the lower one) in the work
// state, and the top of the arch where the steps' tests click their points.
#pragma once

#include "tests/app/shell/win1Fixture.h"
#include "tests/common/tools/archMesh.h"

#include <cmath>

namespace shell_test
{

// The top of the synthetic arch (a half ring of radius 25 in x-z, 5 high) at angle t of its half turn.
inline RIR::MATH::point3<float> archTop(float t)
{
    const float pi = 3.14159265f;
    return RIR::MATH::point3<float>(25.0f * std::cos(pi * t), 5.0f, 25.0f * std::sin(pi * t));
}

struct archesCase : openCase
{
    explicit archesCase(bool localOrigoDone) : openCase(localOrigoDone)
    {
        for (unsigned index = 0; index < 2; ++index)
        {
            RIR::MESH::EDITING::editMeshNode* mesh = arch(index);
            mesh->clear();
            roveze_test::makeArch(*mesh, 48, 12);
            if (index == 0)
                mesh->transform(translation(0.0f, 12.0f, 0.0f));
        }
        // What the work state asked on the way in is answered before the test begins.
        frames(2);
        RIR::PLATFORM::takeRecordedMessageBoxes();
    }
    modelSet* set() { return sheet().getCurrentModelSet(); }
    RIR::MESH::EDITING::editMeshNode* arch(unsigned index) { return set()->getMesh(index, true); }
};

} // namespace shell_test
