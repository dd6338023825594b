#include "store/sqlite_library.h"

#include <dlfcn.h>

namespace orvan::store {

namespace {

// The functions, or why they could not all be had.
struct Loaded {
    SqliteFunctions functions;
    std::string error;  // empty once every function is there
};

// The version whose functions the store calls (sqlite3_prepare_v3 came in 3.20.0).
constexpr int kOldestVersion = 3020000;

Loaded Load() {
    Loaded loaded;
    // Never closed: the book's handles may live until the process ends.
    void* library = ::dlopen(kSqliteLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = ::dlerror();
        loaded.error = why != nullptr ? why : std::string(kSqliteLibrary) + ": cannot be loaded";
        return loaded;
    }
    SqliteFunctions& f = loaded.functions;
#define ORVAN_SQLITE_LOOKUP(name)                                                                       \
    if (loaded.error.empty()) {                                                                         \
        f.name = reinterpret_cast<decltype(f.name)>(::dlsym(library, "sqlite3_" #name));                \
        if (f.name == nullptr) loaded.error = std::string(kSqliteLibrary) + ": no function sqlite3_" #name; \
    }
    ORVAN_SQLITE_FUNCTIONS(ORVAN_SQLITE_LOOKUP)
#undef ORVAN_SQLITE_LOOKUP
    if (loaded.error.empty() && f.libversion_number() < kOldestVersion)
        loaded.error = std::string(kSqliteLibrary) + ": SQLite " + std::to_string(f.libversion_number()) +
                       " is older than 3.20.0, which the people book needs";
    if (!loaded.error.empty()) loaded.functions = {};
    return loaded;
}

const Loaded& Library() {
    static const Loaded loaded = Load();
    return loaded;
}

}  // namespace

bool LoadSqlite(std::string& error) {
    const Loaded& loaded = Library();
    error = loaded.error;
    return loaded.error.empty();
}

const SqliteFunctions& Sqlite() { return Library().functions; }

}  // namespace orvan::store
