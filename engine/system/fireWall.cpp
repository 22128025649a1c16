#include "engine/system/fireWall.h"

#include <cstdio>

namespace RIR
{
namespace SYSTEM
{

fireWall::fireWall() = default;

fireWall::~fireWall() = default;

fireWall::FW_ERROR fireWall::initialize()
{
    if (profile)
        return FW_WRONG_STATE;
    std::printf("fireWall: this system offers no firewall manager\n");
    return FW_NO_MANAGER;
}

fireWall::FW_ERROR fireWall::uninitialize()
{
    profile = nullptr;
    return FW_SUCCESS;
}

fireWall::FW_ERROR fireWall::isWindowsFirewallOn(bool& on)
{
    on = false;
    return FW_WRONG_STATE;
}

fireWall::FW_ERROR fireWall::turnOnWindowsFirewall()
{
    bool on = false;
    return isWindowsFirewallOn(on);
}

fireWall::FW_ERROR fireWall::turnOffWindowsFirewall()
{
    bool on = false;
    return isWindowsFirewallOn(on);
}

fireWall::FW_ERROR fireWall::isPortEnabled(long, NET_FW_IP_PROTOCOL_, bool& enabled)
{
    enabled = false;
    return FW_WRONG_STATE;
}

fireWall::FW_ERROR fireWall::addPort(long port, NET_FW_IP_PROTOCOL_ protocol, const std::string&)
{
    bool enabled = false;
    return isPortEnabled(port, protocol, enabled);
}

fireWall::FW_ERROR fireWall::removePort(long port, NET_FW_IP_PROTOCOL_ protocol)
{
    bool enabled = false;
    return isPortEnabled(port, protocol, enabled);
}

fireWall::FW_ERROR fireWall::isAppEnabled(const std::string&, bool& enabled)
{
    enabled = false;
    return FW_WRONG_STATE;
}

fireWall::FW_ERROR fireWall::addApplication(const std::string& imageFileName, const std::string&)
{
    bool enabled = false;
    return isAppEnabled(imageFileName, enabled);
}

fireWall::FW_ERROR fireWall::removeApplication(const std::string& imageFileName)
{
    bool enabled = false;
    return isAppEnabled(imageFileName, enabled);
}

} // namespace SYSTEM
} // namespace RIR
