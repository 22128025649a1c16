// A certificate authority made for one test run, with two server certificates for 127.0.0.1 and
// localhost: one it signed and one signed by its own key. Serves TLS sessions over accepted sockets.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace roveze_test
{

class testAuthority
{
public:
    enum class certificate
    {
        SIGNED,
        SELF_SIGNED
    };

    testAuthority();
    ~testAuthority();
    testAuthority(const testAuthority&) = delete;
    testAuthority& operator=(const testAuthority&) = delete;

    // False when the keys or certificates could not be made.
    bool valid() const;
    // The authority's own certificate in PEM form.
    std::string authorityPem() const;

    // One TLS session on socketId presenting the chosen certificate: the handshake, the request up to
    // its blank line, and the reply that answer makes of it. False when the handshake or a read fails.
    bool serve(int socketId, certificate shown,
               const std::function<std::string(const std::string&)>& answer) const;

private:
    struct parts;
    std::unique_ptr<parts> own;
};

} // namespace roveze_test
