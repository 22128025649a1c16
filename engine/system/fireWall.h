// Queries and changes of the system firewall's current profile. This system offers no firewall manager
// to programs: initialize reports that it cannot be created, and every other call fails with the
// result for an object without a profile. Nothing here touches the system's firewall.
#pragma once

#include <string>

namespace RIR
{
namespace SYSTEM
{

// Protocols of open ports.
enum NET_FW_IP_PROTOCOL_
{
    NET_FW_IP_PROTOCOL_TCP = 6,
    NET_FW_IP_PROTOCOL_UDP = 17,
    NET_FW_IP_PROTOCOL_ANY = 256,
};

class fireWall
{
public:
    enum FW_ERROR
    {
        FW_SUCCESS = 0,
        FW_WRONG_STATE = 1, // initialize with a profile held; anything else without one
        FW_NO_MANAGER = 2,
        FW_NO_LOCAL_POLICY = 3,
        FW_NO_PROFILE = 4,
        FW_STATE_UNREADABLE = 5,
        FW_STATE_UNCHANGEABLE = 6,
        FW_APPLICATIONS_UNREADABLE = 8,
        FW_APPLICATION_STATE_UNREADABLE = 9,
        FW_NO_APPLICATION_OBJECT = 10,
        FW_EMPTY_NAME = 11,
        FW_IMAGE_NAME_REFUSED = 12,
        FW_DISPLAY_NAME_REFUSED = 13,
        FW_ADD_REFUSED = 14,
        FW_REMOVE_REFUSED = 15,
        FW_PORTS_UNREADABLE = 16,
        FW_PORT_STATE_UNREADABLE = 17,
        FW_NO_PORT_OBJECT = 19,
        FW_PORT_NUMBER_REFUSED = 20,
        FW_PROTOCOL_REFUSED = 21,
    };

    fireWall();
    virtual ~fireWall();
    fireWall(const fireWall&) = delete;
    fireWall& operator=(const fireWall&) = delete;

    FW_ERROR initialize();
    // Always FW_SUCCESS.
    FW_ERROR uninitialize();
    // The out-parameters of the queries are set to false first.
    FW_ERROR isWindowsFirewallOn(bool& on);
    FW_ERROR turnOnWindowsFirewall();
    FW_ERROR turnOffWindowsFirewall();
    FW_ERROR isPortEnabled(long port, NET_FW_IP_PROTOCOL_ protocol, bool& enabled);
    FW_ERROR addPort(long port, NET_FW_IP_PROTOCOL_ protocol, const std::string& name);
    FW_ERROR removePort(long port, NET_FW_IP_PROTOCOL_ protocol);
    FW_ERROR isAppEnabled(const std::string& imageFileName, bool& enabled);
    FW_ERROR addApplication(const std::string& imageFileName, const std::string& displayName);
    FW_ERROR removeApplication(const std::string& imageFileName);

private:
    // The current profile; never obtained on this system.
    void* profile = nullptr;
};

} // namespace SYSTEM
} // namespace RIR
