/*
 * Wraps OpenSSL's EVP interface to encipher or decipher raw AES-128 ECB blocks with padding turned
 * off, so callers must supply a 16-byte key and data in whole 16-byte blocks; either failure
 * yields no value.
 */
#include "core/upload/AesEcb.h"

#include <openssl/evp.h>

#include <memory>

namespace {
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

std::optional<QByteArray> Run(const QByteArray& key, const QByteArray& data, bool encrypt)
{
    if (key.size() != kAesBlockBytes || data.size() % kAesBlockBytes != 0)
        return std::nullopt;
    // Empty input needs no cipher context and yields empty output.
    if (data.isEmpty())
        return QByteArray();
    // The unique_ptr frees the context on every return path.
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        return std::nullopt;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        return std::nullopt;
    // One spare block of room, as EVP_CipherUpdate may write up to a block more than its input;
    // the resize below keeps only what was written.
    QByteArray out(data.size() + kAesBlockBytes, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(data.constData()),
                         int(data.size())) != 1
        || EVP_CipherFinal_ex(context.get(), outBytes + written, &finalWritten) != 1)
        return std::nullopt;
    out.resize(written + finalWritten);
    return out;
}
} // namespace

std::optional<QByteArray> Aes128EcbEncrypt(const QByteArray& key, const QByteArray& data)
{
    return Run(key, data, true);
}

std::optional<QByteArray> Aes128EcbDecrypt(const QByteArray& key, const QByteArray& data)
{
    return Run(key, data, false);
}
