/*
 * Tries the sources from strongest to weakest and returns at the first usable one; a setting that
 * is present but unusable is logged and falls through to the built-in default, so callers get a
 * non-empty password.
 */
#include "platform/storage/SavePassword.h"

#include <cstdlib>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"

namespace hw {

std::string ResolveSavePassword(const Json& projectSettings) {
    if (const char* env = std::getenv(kSavePasswordVariable); env && *env) return env;
    if (projectSettings.is_object()) {
        auto it = projectSettings.find("savePassword");
        if (it != projectSettings.end()) {
            if (it->is_string() && !it->get_ref<const std::string&>().empty())
                return it->get<std::string>();
            Log::Diag("project settings: savePassword is not a non-empty string; ignored");
        }
    }
    return kDefaultSavePassword;
}

}  // namespace hw
