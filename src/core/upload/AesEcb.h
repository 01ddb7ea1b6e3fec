#pragma once
#include <QByteArray>

#include <optional>

// AES-128 in ECB mode without padding, through OpenSSL's EVP interface: each
// 16-byte block is enciphered on its own. The key must be 16 bytes and the
// data whole blocks; nullopt otherwise or when OpenSSL fails.
inline constexpr int kAesBlockBytes = 16;

std::optional<QByteArray> Aes128EcbEncrypt(const QByteArray& key, const QByteArray& data);
std::optional<QByteArray> Aes128EcbDecrypt(const QByteArray& key, const QByteArray& data);
