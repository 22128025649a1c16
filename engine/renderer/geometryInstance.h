// A scene node that draws a render mesh of the mesh storage, then its children.
#pragma once

#include "engine/renderer/meshStorage.h"
#include "engine/renderer/node.h"
#include "engine/renderer/resourceInstance.h"

namespace RIR
{
namespace RENDERING
{
namespace INSTANCING
{

class geometryInstance : public SG::node,
                         public CORE::resourceInstance<CORE::meshStorage, CORE::meshClient, CORE::meshPointer>
{
public:
    // Not connected; storage may be null (nothing connects).
    explicit geometryInstance(CORE::meshStorage* storage);
    ~geometryInstance() override = default;

    // The connected mesh's render, then the node's own callback and enabled children.
    void render(renderingContext* context) override;

protected:
    geometryInstance();
};

} // namespace INSTANCING
} // namespace RENDERING
} // namespace RIR
