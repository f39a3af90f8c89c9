/*
 * Reads, writes and removes text secrets through libsecret's blocking calls, finding each by one
 * "key" attribute under a shared schema. Failed() logs and frees the GError of each call, so the
 * functions only turn the outcome into a result.
 */
#include "platform/net/secret_store.h"

#include "platform/net/net_log.h"

#include <libsecret/secret.h>

namespace rothmel::net {
namespace {

const SecretSchema* ProgramSchema()
{
    // Items are matched by this schema name and attribute, so changing either leaves secrets
    // stored earlier unfound. The zeroed rest of the attribute array ends the list.
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "org.quillfenworks.Brenmora2.Secret";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

// Logs and frees a store error; true when there was one.
bool Failed(GError* error, const char* what)
{
    if (!error) return false;
    NetLog(std::string("Secret store: ") + what + ": " + error->message);
    g_error_free(error);
    return true;
}

} // namespace

secret_result_t LoadSecret(const std::string& key, std::string& value)
{
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(ProgramSchema(), nullptr, &error, "key", key.c_str(), nullptr);
    if (Failed(error, "cannot read")) return secret_result_t::kUnavailable;
    if (!found) return secret_result_t::kAbsent;
    value = found;
    // libsecret allocated this text; its own free function also wipes it.
    secret_password_free(found);
    return secret_result_t::kFound;
}

bool StoreSecret(const std::string& key, const std::string& label, const std::string& value)
{
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(ProgramSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       value.c_str(), nullptr, &error, "key", key.c_str(), nullptr);
    return !Failed(error, "cannot store") && stored;
}

bool ClearSecret(const std::string& key)
{
    GError* error = nullptr;
    secret_password_clear_sync(ProgramSchema(), nullptr, &error, "key", key.c_str(), nullptr);
    // Finding nothing to remove sets no error, so clearing an absent key succeeds.
    return !Failed(error, "cannot clear");
}

} // namespace rothmel::net
