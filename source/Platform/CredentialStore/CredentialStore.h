#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Small secrets of the program (login token, cached temporary credentials), kept by the
// desktop's secret store under a group and a key. Without a store nothing is kept: callers then
// hold their secrets in memory only. Values never reach the log. Any thread.
class CredentialStore
{
public:
    enum class Backend {
        Automatic, // the Secret Service of the session bus when there is one, else None
        None, // nothing is stored
        SecretService, // the Secret Service of the session bus
        Test, // process-wide memory, for tests; survives re-created instances
    };

    // The store of the process, made on first use with the selected backend. Do not keep the
    // pointer across selectBackend() or resetInstance().
    static CredentialStore *instance();
    // Tests: the backend of the next instance (Automatic by default); drops the current one.
    // Only while no other thread uses the store.
    static void selectBackend(Backend backend);
    // Tests: drops the current instance; the next instance() makes a new one.
    static void resetInstance();
    // Tests: forgets every record of the Test backend.
    static void clearTestRecords();

    ~CredentialStore();
    CredentialStore(const CredentialStore &) = delete;
    CredentialStore &operator=(const CredentialStore &) = delete;

    // The backend in use: never Automatic.
    Backend backend() const;
    // Whether put() can keep anything.
    bool available() const;
    // The stored bytes, or nothing when absent or unreadable.
    std::optional<QByteArray> get(const QString &group, const QString &key) const;
    // Stores bytes, replacing an earlier value; false when nothing could be stored.
    bool put(const QString &group, const QString &key, const QByteArray &bytes);
    // True when no value is stored under the key afterwards (an absent one included).
    bool remove(const QString &group, const QString &key);

private:
    explicit CredentialStore(Backend backend);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
