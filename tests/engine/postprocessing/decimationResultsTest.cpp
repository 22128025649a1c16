// Whole decimation results against kept ones, byte for byte: every face and every position of a
// few small reductions with noise, flat ties and borders. ROVEZE_WRITE_DECIMATION_RESULTS rewrites
// the kept results from the current code.
#include "triMeshFixtures.h"

#include "engine/postprocessing/editing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

using RIR::MESH::POSTPROCESSING::editing;
using namespace roveze_test;

namespace
{

// A flat grid whose vertices are lifted by a fixed pseudo-random pattern and a bump in the middle.
triMesh bumpyGrid(unsigned n)
{
    triMesh m = flatGrid(n);
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        P3& p = m.vPos(v);
        const float dx = p.x - float(n) / 2, dy = p.y - float(n) / 2;
        p.z = 3.0f * std::exp(-(dx * dx + dy * dy) / 20.0f) + 0.05f * float(int(v * 7919 % 11) - 5);
    }
    return m;
}

std::string resultBytes(const triMesh& m)
{
    const std::vector<unsigned> faces = faceList(m);
    std::string out(reinterpret_cast<const char*>(faces.data()), faces.size() * sizeof(unsigned));
    for (unsigned v = 0; v < m.vn(); ++v)
        out.append(reinterpret_cast<const char*>(&m.vPos(v).x), 3 * sizeof(float));
    return out;
}

struct reduction
{
    const char* name;
    triMesh (*build)();
    unsigned target;
};

void PrintTo(const reduction& r, std::ostream* out)
{
    *out << r.name;
}

class DecimationResults : public ::testing::TestWithParam<reduction>
{
};

TEST_P(DecimationResults, MatchTheKeptResult)
{
    const reduction& r = GetParam();
    triMesh out;
    ASSERT_TRUE(editing::decimate(r.build(), r.target, out, nullptr));
    ASSERT_LE(out.fn(), r.target);
    const std::string path = std::string(ROVEZE_TEST_DATA) + "/mesh/decimation/" + r.name + ".bin";
    const std::string bytes = resultBytes(out);
    if (std::getenv("ROVEZE_WRITE_DECIMATION_RESULTS"))
    {
        std::ofstream(path, std::ios::binary) << bytes;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept.size(), bytes.size());
    EXPECT_TRUE(kept == bytes) << "the result differs from the kept one";
}

INSTANTIATE_TEST_SUITE_P(
    decimation, DecimationResults,
    ::testing::Values(reduction{"noisy-sphere", [] { return noisySphere(40, 20, 0.05f); }, 300},
                      reduction{"flat-grid", [] { return flatGrid(24); }, 150},
                      reduction{"bumpy-grid", [] { return bumpyGrid(30); }, 200},
                      reduction{"pole-sphere", [] { triMesh m; m.makeSphere(120, 16); return m; }, 400}),
    [](const ::testing::TestParamInfo<reduction>& info) {
        std::string name = info.param.name;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

} // namespace
