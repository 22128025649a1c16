#include "engine/algo/nonManifoldCleaning.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/common/tools/archMesh.h"
#include <gtest/gtest.h>
#include <iostream>
using namespace RIR;
TEST(zzScratch, winding)
{
    MESH::EDITING::editMeshNode arch;
    roveze_test::makeArch(arch, 96, 24);
    arch.computeVertexFaceNormalizedNormals(true);
    auto& m = arch.getEditMesh();
    auto p = [&](unsigned f) { for (unsigned k = 0; k < 3; ++k) { auto v = m.vPos(m.F2V(f,k)); std::cerr << v.x << "," << v.y << "," << v.z << " "; } std::cerr << " n " << arch.fNor(f).x << "," << arch.fNor(f).y << "," << arch.fNor(f).z << "\n"; };
    p(0); p(100);
    MESH::ALGO::computeRemoveNonManifoldVertex(arch, arch, 5, nullptr);
    arch.computeVertexFaceNormalizedNormals(true);
    p(0); p(100);
}
