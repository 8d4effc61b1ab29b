/*
 * Stores small byte values under a group and a key, either in the desktop's Secret Service through
 * libsecret or, for tests, in a process-wide hash. instance() builds the one store on first use,
 * and its constructor settles the backend for that object's whole life; get(), put() and remove()
 * then only switch on it. The libsecret calls are synchronous, so the calling thread waits for the
 * service. Two separate mutexes guard the instance pointer with its selected backend, and the test
 * records.
 */
#include "Platform/CredentialStore/CredentialStore.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>

#include "Base/Core/Log/QOVLog.h"

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace {

const SecretSchema *credentialSchema()
{
    // Static because callers hand the returned pointer on to libsecret. The attribute names must
    // match those passed in get(), put() and remove(), and the entry with a null name ends the
    // list.
    static const SecretSchema schema = {
        "org.qov.studio.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"group", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

// Only the error's own text is logged; it never holds a stored value.
void logError(const char *what, GError *error)
{
    // Takes ownership of the error: it is freed here, so callers must not read it afterwards. A
    // null error logs nothing, which lets get() call this for a value that is merely absent.
    if (error) {
        QOV_LOG_WARN << what << "failed:" << QString::fromUtf8(error->message);
        g_error_free(error);
    }
}

// Without a session bus, GLib would try to launch one; a missing Secret Service fails here
// instead of at every later call.
bool secretServiceReachable()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return false;
    }
    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) {
        logError("secret service connection", error);
        return false;
    }
    // The connection was only a probe; this gives back the reference the call returned.
    g_object_unref(service);
    return true;
}

using RecordKey = QPair<QString, QString>;

QMutex &testMutex()
{
    static QMutex mutex;
    return mutex;
}

// Kept outside the instance so that records survive resetInstance(). Hold testMutex() for as long
// as the hash or an iterator into it is in use.
QHash<RecordKey, QByteArray> &testRecords()
{
    static QHash<RecordKey, QByteArray> records;
    return records;
}

QMutex &instanceMutex()
{
    static QMutex mutex;
    return mutex;
}

// Both variables are read and written only under instanceMutex().
CredentialStore::Backend s_selectedBackend = CredentialStore::Backend::Automatic;
CredentialStore *s_instance = nullptr;

} // namespace

struct CredentialStore::Impl
{
    Backend backend = Backend::None;
};

CredentialStore *CredentialStore::instance()
{
    QMutexLocker locker(&instanceMutex());
    if (!s_instance) {
        // Built under the lock, so two threads cannot both create a store; with Automatic, other
        // callers wait here while the service is probed.
        s_instance = new CredentialStore(s_selectedBackend);
    }
    return s_instance;
}

void CredentialStore::selectBackend(Backend backend)
{
    QMutexLocker locker(&instanceMutex());
    s_selectedBackend = backend;
    delete s_instance;
    s_instance = nullptr;
}

void CredentialStore::resetInstance()
{
    QMutexLocker locker(&instanceMutex());
    delete s_instance;
    s_instance = nullptr;
}

void CredentialStore::clearTestRecords()
{
    QMutexLocker locker(&testMutex());
    testRecords().clear();
}

CredentialStore::CredentialStore(Backend backend)
    : m_impl(std::make_unique<Impl>())
{
    // Automatic is replaced before it is stored, so the Automatic cases in the switches below only
    // complete the enum.
    if (backend == Backend::Automatic) {
        backend = secretServiceReachable() ? Backend::SecretService : Backend::None;
    }
    m_impl->backend = backend;
    if (backend == Backend::None) {
        QOV_LOG_INFO << "no credential store: secrets stay in memory";
    }
}

CredentialStore::~CredentialStore() = default;

CredentialStore::Backend CredentialStore::backend() const
{
    return m_impl->backend;
}

bool CredentialStore::available() const
{
    return m_impl->backend != Backend::None;
}

std::optional<QByteArray> CredentialStore::get(const QString &group, const QString &key) const
{
    switch (m_impl->backend) {
    case Backend::Test: {
        QMutexLocker locker(&testMutex());
        const auto it = testRecords().constFind({group, key});
        if (it == testRecords().constEnd()) {
            return std::nullopt;
        }
        return *it;
    }
    case Backend::SecretService: {
        // Named locals keep the UTF-8 bytes alive while libsecret reads the raw pointers. The
        // final null ends the attribute list.
        const QByteArray groupUtf8 = group.toUtf8();
        const QByteArray keyUtf8 = key.toUtf8();
        GError *error = nullptr;
        SecretValue *value = secret_password_lookup_binary_sync(credentialSchema(), nullptr, &error,
            "group", groupUtf8.constData(), "key", keyUtf8.constData(), nullptr);
        if (!value) {
            logError("credential lookup", error);
            return std::nullopt;
        }
        gsize length = 0;
        const gchar *data = secret_value_get(value, &length);
        // Copies the bytes, since data belongs to value and goes with it. The explicit length
        // keeps embedded zero bytes.
        QByteArray bytes(data, static_cast<qsizetype>(length));
        secret_value_unref(value);
        return bytes;
    }
    case Backend::None:
    case Backend::Automatic:
        break;
    }
    return std::nullopt;
}

bool CredentialStore::put(const QString &group, const QString &key, const QByteArray &bytes)
{
    switch (m_impl->backend) {
    case Backend::Test: {
        QMutexLocker locker(&testMutex());
        testRecords().insert({group, key}, bytes);
        return true;
    }
    case Backend::SecretService: {
        const QByteArray groupUtf8 = group.toUtf8();
        const QByteArray keyUtf8 = key.toUtf8();
        // The label is for people browsing the keyring; lookups use the attributes. One arg() call
        // fills both places, so a "%2" inside group stays as it is.
        const QByteArray label = QStringLiteral("QOV Studio %1/%2").arg(group, key).toUtf8();
        SecretValue *value = secret_value_new(
            bytes.constData(), static_cast<gssize>(bytes.size()), "application/octet-stream");
        GError *error = nullptr;
        const gboolean stored = secret_password_store_binary_sync(credentialSchema(),
            SECRET_COLLECTION_DEFAULT, label.constData(), value, nullptr, &error, "group",
            groupUtf8.constData(), "key", keyUtf8.constData(), nullptr);
        secret_value_unref(value);
        if (!stored) {
            logError("credential store", error);
            return false;
        }
        return true;
    }
    case Backend::None:
    case Backend::Automatic:
        break;
    }
    return false;
}

bool CredentialStore::remove(const QString &group, const QString &key)
{
    switch (m_impl->backend) {
    case Backend::Test: {
        QMutexLocker locker(&testMutex());
        testRecords().remove({group, key});
        return true;
    }
    case Backend::SecretService: {
        const QByteArray groupUtf8 = group.toUtf8();
        const QByteArray keyUtf8 = key.toUtf8();
        GError *error = nullptr;
        secret_password_clear_sync(credentialSchema(), nullptr, &error, "group",
            groupUtf8.constData(), "key", keyUtf8.constData(), nullptr);
        // The error decides, not the returned boolean, which is also false when nothing matched;
        // removing an absent key thus counts as success.
        if (error) {
            logError("credential removal", error);
            return false;
        }
        return true;
    }
    case Backend::None:
    case Backend::Automatic:
        return true;
    }
    return true;
}
