// Area-weighted Monte Carlo sampling of the VCG-style work mesh and its process-wide random
// generator.
#pragma once

#include "kits/vcg/vcgMesh.h"

#include <functional>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

// The process-wide MT19937 generator of the sampling: seeded 5489 on first use and never reseeded.
// Draws are serialised by a mutex, so concurrent samplers take distinct draws.
class samplingRandom
{
public:
    // A value in [0, 1).
    static double generate01();
    // Back to the state of the first use; for tests only.
    static void reset();
};

// Hands n samples, spread by area over the live faces in face order, to sample as (face, b0, b1,
// b2); none without a live face. Each sample draws the area value, then b1 and b2.
void montecarloSampling(const vcgMesh& m, unsigned n,
                        const std::function<void(const CFaceO&, float, float, float)>& sample);

// The sampler that appends each sample to a mesh as a vertex: position and normal interpolated
// from the face's corners (the normal not normalised), no quality interpolated.
void appendSampleVertex(vcgMesh& m, const CFaceO& f, float b0, float b1, float b2);

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
