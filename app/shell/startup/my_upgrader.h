#pragma once

#include <QString>

#include <memory>
#include <optional>

// Knows the version of this application in a platform's application store. The desktop has no store.
class StoreVersionChecker {
public:
    virtual ~StoreVersionChecker() = default;
    virtual std::optional<QString> storeVersion() = 0;
};

class NoStoreVersionChecker final : public StoreVersionChecker {
public:
    std::optional<QString> storeVersion() override { return std::nullopt; }
};

// Asks the store checker whether a newer version is published, logging what it compared.
class MyUpgrader {
public:
    MyUpgrader(std::shared_ptr<StoreVersionChecker> checker, QString installedVersion);
    bool isUpdateAvailable();

private:
    std::shared_ptr<StoreVersionChecker> m_checker;
    QString m_installed;
};
