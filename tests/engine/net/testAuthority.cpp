#include "testAuthority.h"

#include "tests/support/loopbackServer.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <csignal>

namespace roveze_test
{

namespace
{

struct keyFree
{
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct certificateFree
{
    void operator()(X509* p) const { X509_free(p); }
};
struct contextFree
{
    void operator()(SSL_CTX* p) const { SSL_CTX_free(p); }
};
using keyPointer = std::unique_ptr<EVP_PKEY, keyFree>;
using certificatePointer = std::unique_ptr<X509, certificateFree>;
using contextPointer = std::unique_ptr<SSL_CTX, contextFree>;

bool addExtension(X509* subject, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, subject, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    bool added = extension && X509_add_ext(subject, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for key named commonName, signed by issuerKey; issuer null: signed by key itself.
certificatePointer makeCertificate(EVP_PKEY* key, const char* commonName, bool authority, X509* issuer,
                                   EVP_PKEY* issuerKey, long serial)
{
    certificatePointer made(X509_new());
    X509* c = made.get();
    if (!c || X509_set_version(c, 2) != 1 || ASN1_INTEGER_set(X509_get_serialNumber(c), serial) != 1 ||
        !X509_gmtime_adj(X509_getm_notBefore(c), -3600) || !X509_gmtime_adj(X509_getm_notAfter(c), 86400) ||
        X509_set_pubkey(c, key) != 1)
        return nullptr;
    X509_NAME* name = X509_get_subject_name(c);
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0) != 1 ||
        X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name) != 1)
        return nullptr;
    X509* signer = issuer ? issuer : c;
    bool extended = authority
                        ? addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE") &&
                              addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                              addExtension(c, signer, NID_subject_key_identifier, "hash")
                        : addExtension(c, signer, NID_basic_constraints, "CA:FALSE") &&
                              addExtension(c, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                              addExtension(c, signer, NID_ext_key_usage, "serverAuth");
    if (!extended || X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) <= 0)
        return nullptr;
    return made;
}

contextPointer makeServerContext(X509* certificate, EVP_PKEY* key)
{
    contextPointer context(SSL_CTX_new(TLS_server_method()));
    if (!context || SSL_CTX_use_certificate(context.get(), certificate) != 1 ||
        SSL_CTX_use_PrivateKey(context.get(), key) != 1)
        return nullptr;
    return context;
}

} // namespace

struct testAuthority::parts
{
    keyPointer authorityKey, serverKey;
    certificatePointer authority, signedServer, selfSignedServer;
    contextPointer signedContext, selfSignedContext;
};

testAuthority::testAuthority() : own(new parts)
{
    // A client that gives up mid-reply must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    own->authorityKey.reset(EVP_EC_gen("P-256"));
    own->serverKey.reset(EVP_EC_gen("P-256"));
    if (!own->authorityKey || !own->serverKey)
        return;
    own->authority = makeCertificate(own->authorityKey.get(), "Test authority", true, nullptr, nullptr, 1);
    if (!own->authority)
        return;
    own->signedServer = makeCertificate(own->serverKey.get(), "127.0.0.1", false, own->authority.get(),
                                        own->authorityKey.get(), 2);
    own->selfSignedServer = makeCertificate(own->serverKey.get(), "127.0.0.1", false, nullptr, nullptr, 3);
    if (own->signedServer && own->selfSignedServer)
    {
        own->signedContext = makeServerContext(own->signedServer.get(), own->serverKey.get());
        own->selfSignedContext = makeServerContext(own->selfSignedServer.get(), own->serverKey.get());
    }
}

testAuthority::~testAuthority() = default;

bool testAuthority::valid() const
{
    return own->signedContext && own->selfSignedContext;
}

std::string testAuthority::authorityPem() const
{
    std::string pem;
    BIO* memory = BIO_new(BIO_s_mem());
    if (memory && own->authority && PEM_write_bio_X509(memory, own->authority.get()) == 1)
    {
        char* data = nullptr;
        long size = BIO_get_mem_data(memory, &data);
        pem.assign(data, static_cast<std::size_t>(size));
    }
    BIO_free(memory);
    return pem;
}

bool testAuthority::serve(int socketId, certificate shown,
                          const std::function<std::string(const std::string&)>& answer) const
{
    SSL_CTX* context = shown == certificate::SIGNED ? own->signedContext.get() : own->selfSignedContext.get();
    if (!context)
        return false;
    // A client that stops answering fails the session instead of holding the test.
    timeval wait{10, 0};
    setsockopt(socketId, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    SSL* session = SSL_new(context);
    bool served = false;
    if (session && SSL_set_fd(session, socketId) == 1 && SSL_accept(session) == 1)
    {
        std::string request =
            loopbackServer::readRequest([session](char& c) { return SSL_read(session, &c, 1) == 1; });
        if (!request.empty())
        {
            std::string reply = answer(request);
            served = reply.empty() || SSL_write(session, reply.data(), static_cast<int>(reply.size())) > 0;
            SSL_shutdown(session);
        }
    }
    SSL_free(session);
    return served;
}

} // namespace roveze_test
