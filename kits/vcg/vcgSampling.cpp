#include "kits/vcg/vcgSampling.h"

#include <algorithm>
#include <mutex>
#include <random>
#include <vector>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

namespace
{
std::mutex generatorMutex;

std::mt19937& generator()
{
    static std::mt19937 g(5489u);
    return g;
}
} // namespace

double samplingRandom::generate01()
{
    std::lock_guard<std::mutex> lock(generatorMutex);
    return double(generator()()) * (1.0 / 4294967296.0);
}

void samplingRandom::reset()
{
    std::lock_guard<std::mutex> lock(generatorMutex);
    generator().seed(5489u);
}

void montecarloSampling(const vcgMesh& m, unsigned n,
                        const std::function<void(const CFaceO&, float, float, float)>& sample)
{
    std::vector<const CFaceO*> faces;
    std::vector<float> sums;
    float total = 0.0f;
    for (const CFaceO& f : m.face)
        if (!f.IsD())
        {
            total += 0.5f * (f.P(1) - f.P(0)).cross(f.P(2) - f.P(0)).length();
            faces.push_back(&f);
            sums.push_back(total);
        }
    if (faces.empty())
        return;
    for (unsigned i = 0; i < n; ++i)
    {
        const float value = float(samplingRandom::generate01()) * total;
        const std::size_t k = std::size_t(std::lower_bound(sums.begin(), sums.end(), value) - sums.begin());
        const CFaceO& f = *faces[std::min(k, faces.size() - 1)];
        float b1 = float(samplingRandom::generate01());
        float b2 = float(samplingRandom::generate01());
        if (b1 + b2 > 1.0f)
        {
            b1 = 1.0f - b1;
            b2 = 1.0f - b2;
        }
        sample(f, 1.0f - (b1 + b2), b1, b2);
    }
}

void appendSampleVertex(vcgMesh& m, const CFaceO& f, float b0, float b1, float b2)
{
    CVertexO* v = m.AddVertices(1);
    v->P() = f.P(0) * b0 + f.P(1) * b1 + f.P(2) * b2;
    v->N() = f.V(0)->cN() * b0 + f.V(1)->cN() * b1 + f.V(2)->cN() * b2;
}

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
