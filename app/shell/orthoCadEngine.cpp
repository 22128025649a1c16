#include "app/shell/orthoCadEngine.h"

namespace RIR
{
namespace ORTHOENGINE
{

orthoCadEngine::~orthoCadEngine() = default;

} // namespace ORTHOENGINE
} // namespace RIR
