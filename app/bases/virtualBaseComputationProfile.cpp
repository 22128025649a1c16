#include "app/bases/archProfileBuilder.h"
#include "app/bases/baseHeightProfiles.h"
#include "app/bases/virtualBaseComputation.h"

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;
using MESH::EDITING::editMeshNode;

void virtualBaseComputation::buildArchProfile(editMeshNode& node, std::vector<P3> points, std::vector<unsigned> faces,
                                              P3 direction, std::vector<P3>& rimPoints,
                                              std::vector<unsigned>& rimFaces, std::string /*name*/,
                                              std::vector<unsigned>& rimLoop, std::vector<unsigned>& pointMap)
{
    ORTHOENGINE::buildArchProfile(node, points, faces, direction, rimPoints, rimFaces, rimLoop, pointMap);
}

void virtualBaseComputation::applyUpperBaseProfile(editMeshNode& node)
{
    applyBaseHeightProfile(upperBaseHeightProfile(), overallHeight.cV(), node);
}

void virtualBaseComputation::applyLowerBaseProfile(editMeshNode& node)
{
    applyBaseHeightProfile(lowerBaseHeightProfile(), overallHeight.cV(), node);
}

// Until the border fit is in, a build keeps the outline prism as it is built.
void virtualBaseComputation::buildUpperProfile(const std::vector<P3>&, baseDescriptor&,
                                               MESH::EDITING::MODIFIER::polylineDescriptor&, virtualBaseBorderModifier&,
                                               editMeshNode&, bool, bool)
{
}

void virtualBaseComputation::buildLowerProfile(const std::vector<P3>&, baseDescriptor&,
                                               MESH::EDITING::MODIFIER::polylineDescriptor&, virtualBaseBorderModifier&,
                                               editMeshNode&, bool, bool)
{
}

} // namespace ORTHOENGINE
} // namespace RIR
