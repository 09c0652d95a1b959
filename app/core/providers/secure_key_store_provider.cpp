/*
 * Defines the keep-alive provider of a file-based secure key store, built once per container on
 * first read.
 */
#include "app/core/providers/secure_key_store_provider.h"

#include "app/platform/file_secure_key_store.h"

const Provider<std::shared_ptr<SecureKeyStore>> secureKeyStoreProvider(
    QStringLiteral("secureKeyStoreProvider"),
    [](Ref &) -> std::shared_ptr<SecureKeyStore> { return std::make_shared<FileSecureKeyStore>(); });
