#include "csg/Velkar.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

Velkar::Velkar() : manipulator(true) {}

Velkar::Velkar(const Velkar& other) : manipulator(other) {}

Velkar::~Velkar() = default;

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
