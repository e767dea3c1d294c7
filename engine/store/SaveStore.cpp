#include "engine/store/SaveStore.h"

#include "engine/log/Log.h"
#include "engine/log/Utf8.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {
namespace {

// The layout of the file; user_version holds it. A file of a later format is read (when its
// entries table still reads as key, type, value) but never written.
constexpr int kFormat = 1;
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS entries ("
                                     " key TEXT NOT NULL PRIMARY KEY,"
                                     " type TEXT NOT NULL,"
                                     " value"
                                     ") WITHOUT ROWID";

// An SQLite failure: its result code and the reason to log.
struct SqlError {
    int code = SQLITE_ERROR;
    std::string reason;

    /// @return true when the file is not a store we can use and is to be moved aside
    bool damaged() const { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }
};

SqlError damagedFile(std::string reason) {
    return SqlError{SQLITE_CORRUPT, std::move(reason)};
}

std::string reasonOf(sqlite3* db, int code) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int primary = code & 0xff;
    const bool fromSystem = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                            primary == SQLITE_READONLY || primary == SQLITE_PERM;
    if (const int err = db ? sqlite3_system_errno(db) : 0; fromSystem && err != 0)
        reason += fmt::format(" ({})", std::strerror(err));
    return reason;
}

/// @return the reason a store file cannot be opened. SQLite's errno is that of its last system call,
/// often a look for a side file ("No such file or directory"), so the folder and the file are asked
/// directly: a read-only folder reads "Permission denied", a read-only disk "Read-only file system".
std::string openFailureReason(const std::filesystem::path& file, const SqlError& error) {
    if ((error.code & 0xff) != SQLITE_CANTOPEN) return error.reason;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    int err = 0;
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        err = errno;
    else if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), R_OK | W_OK) != 0)
        err = errno;
    if (err == 0) return error.reason;
    return fmt::format("unable to open database file ({})", std::strerror(err));
}

class Connection {
  public:
    Connection(const std::string& name, int flags) {
        const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            SqlError error{rc, reasonOf(db_, rc)};
            sqlite3_close_v2(db_);
            throw error;
        }
        sqlite3_extended_result_codes(db_, 1);
        // A second copy of the game holding the file waits a little rather than failing at once.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return db_; }

    void check(int rc) const {
        if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) throw SqlError{rc, reasonOf(db_, rc)};
    }
    void exec(const char* sql) const { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }

  private:
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(const Connection& connection, const char* sql) : db_(connection.get()) {
        connection.check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }

    /// @return true when a row is ready, false when done
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        SqlError error{rc, reasonOf(db_, rc)};
        sqlite3_reset(stmt_);
        throw error;
    }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::string text(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return bytes ? std::string(bytes, sqlite3_column_bytes(stmt_, column)) : std::string();
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

const char* columnKindName(int kind) {
    switch (kind) {
    case SQLITE_INTEGER:
        return "an integer";
    case SQLITE_FLOAT:
        return "a real number";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "a blob";
    default:
        return "null";
    }
}

// Decodes the value of one row of entries; on failure says what was expected.
std::optional<StoredValue> decode(const Statement& row, std::string& expected) {
    const std::string type = row.text(1);
    sqlite3_stmt* s = row.get();
    const int kind = sqlite3_column_type(s, 2);
    if (type == "int") {
        if (kind == SQLITE_INTEGER) return StoredValue{static_cast<std::int64_t>(sqlite3_column_int64(s, 2))};
        expected = "an integer for type int";
    } else if (type == "float") {
        // SQLite cannot hold NaN and turns it into null, so null is how a float NaN is written.
        if (kind == SQLITE_NULL) return StoredValue{std::numeric_limits<double>::quiet_NaN()};
        if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER) return StoredValue{sqlite3_column_double(s, 2)};
        expected = "a number for type float";
    } else if (type == "bool") {
        if (kind == SQLITE_INTEGER) return StoredValue{sqlite3_column_int64(s, 2) != 0};
        expected = "0 or 1 for type bool";
    } else if (type == "text") {
        if (kind == SQLITE_TEXT) return StoredValue{row.text(2)};
        expected = "text for type text";
    } else {
        expected = fmt::format("type int, float, bool or text, not '{}', with", type);
    }
    return std::nullopt;
}

std::map<std::string, StoredValue> readEntries(const Connection& connection, const std::string& where,
                                               std::vector<std::string>& skipped) {
    std::optional<Statement> select;
    try {
        select.emplace(connection, "SELECT key, type, value FROM entries");
    } catch (const SqlError& error) {
        if ((error.code & 0xff) != SQLITE_ERROR) throw;
        throw damagedFile("its entries table does not read as key, type, value (" + error.reason + ")");
    }
    std::map<std::string, StoredValue> values;
    while (select->step()) {
        std::string expected;
        std::string key = select->text(0);
        if (auto value = decode(*select, expected)) {
            values.emplace(std::move(key), std::move(*value));
        } else {
            skipped.push_back(fmt::format("{}: key '{}' is skipped: expected {}, found {}", where, key,
                                          expected, columnKindName(sqlite3_column_type(select->get(), 2))));
        }
    }
    return values;
}

void quickCheck(const Connection& connection) {
    Statement check(connection, "PRAGMA quick_check");
    const std::string result = check.step() ? check.text(0) : "no result";
    if (result != "ok") throw damagedFile("PRAGMA quick_check: " + result);
}

bool hasEntriesTable(const Connection& connection) {
    Statement query(connection, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'entries'");
    return query.step();
}

int pageCount(const Connection& connection) {
    Statement pragma(connection, "PRAGMA page_count");
    return pragma.step() ? sqlite3_column_int(pragma.get(), 0) : 0;
}

int userVersion(const Connection& connection) {
    Statement pragma(connection, "PRAGMA user_version");
    return pragma.step() ? sqlite3_column_int(pragma.get(), 0) : 0;
}

// A read-only URI for the file, for reading what we can out of a store we may not write.
std::string readOnlyUri(const std::filesystem::path& file, const char* options) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-_.~", c))
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?mode=ro" + options;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The files SQLite keeps next to a database; they belong with it wherever it goes.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(std::filesystem::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

bool anyExists(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
        return true;
    for (const char* companion : kCompanions)
        if (std::filesystem::symlink_status(withSuffix(file, companion), ec).type() !=
            std::filesystem::file_type::not_found)
            return true;
    return false;
}

template <class T> constexpr StoredType storedTypeOf() {
    if constexpr (std::same_as<T, int>)
        return StoredType::Int;
    else if constexpr (std::same_as<T, float>)
        return StoredType::Float;
    else if constexpr (std::same_as<T, bool>)
        return StoredType::Bool;
    else
        return StoredType::Text;
}

/// @return true when both hold the same type and value (numbers bit for bit, so -0 and 0 differ)
bool sameValue(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

} // namespace

struct SaveStore::Database {
    explicit Database(const std::filesystem::path& file)
        : connection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {}

    Connection connection;
    std::optional<Statement> replace;
    std::optional<Statement> erase;
};

SaveStore::SaveStore() = default;

SaveStore::SaveStore(std::filesystem::path file) : path_(std::move(file)) {
    open();
}

SaveStore::SaveStore(std::filesystem::path file, std::vector<std::string>& errors)
    : path_(std::move(file)), openErrors_(&errors) {
    open();
    openErrors_ = nullptr;
}

void SaveStore::logError(std::string message) {
    if (openErrors_)
        openErrors_->push_back(std::move(message));
    else
        Log::error(std::move(message));
}

SaveStore::~SaveStore() = default;

void SaveStore::open() {
    try {
        openDatabase();
        return;
    } catch (const SqlError& error) {
        database_.reset();
        if (!error.damaged()) {
            readWhatCanBeRead();
            fail("cannot be opened", openFailureReason(path_, error));
            return;
        }
        if (!moveAside(error.reason)) return;
    }
    values_.clear();
    try {
        openDatabase();
    } catch (const SqlError& error) {
        database_.reset();
        fail("cannot be created", openFailureReason(path_, error));
    }
}

void SaveStore::openDatabase() {
    auto database = std::make_unique<Database>(path_);
    const Connection& connection = database->connection;
    // Everything is checked before the first write, so that a file we cannot use is kept as it was;
    // until then closing must not checkpoint, which would write the log into the file and delete it.
    sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    quickCheck(connection);
    const int format = userVersion(connection);
    if (format > kFormat) {
        throw SqlError{SQLITE_ERROR,
                       fmt::format("it was written by a newer version of the game (format {}, this "
                                   "version writes format {})",
                                   format, kFormat)};
    }
    const bool hasTable = hasEntriesTable(connection);
    std::vector<std::string> skipped;
    if (hasTable) values_ = readEntries(connection, where(), skipped);
    for (std::string& message : skipped)
        logError(std::move(message));
    // WAL: a save costs one append and one sync, and a kill at any moment leaves the last commit
    // intact. FULL syncs the log on every commit, so a save is on disk when it returns.
    // An empty file holds nothing a crash could lose: it switches to the log without a journal (its
    // header written and synced once) and gets its table and format in one commit of the log with
    // NORMAL syncs; the first save syncs the log, that commit with it, before it returns.
    const bool empty = pageCount(connection) == 0;
    if (!hasTable) connection.exec("PRAGMA synchronous = NORMAL");
    if (empty) connection.exec("PRAGMA journal_mode = OFF");
    connection.exec("PRAGMA journal_mode = WAL");
    if (!empty) connection.exec("PRAGMA synchronous = FULL");
    if (!hasTable || format < kFormat) {
        connection.exec("BEGIN IMMEDIATE");
        try {
            connection.exec(kCreateTable);
            if (format < kFormat) connection.exec("PRAGMA user_version = 1");
            connection.exec("COMMIT");
            wroteLog_ = true;
        } catch (const SqlError&) {
            sqlite3_exec(connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    if (empty) connection.exec("PRAGMA synchronous = FULL");
    if (sqlite3_db_readonly(connection.get(), "main") == 1)
        throw SqlError{SQLITE_READONLY, "the file is read-only"};
    database->replace.emplace(connection, "REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)");
    database->erase.emplace(connection, "DELETE FROM entries WHERE key = ?1");
    sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    database_ = std::move(database);
}

void SaveStore::readWhatCanBeRead() {
    // Plain read-only first (sees the latest commits); immutable when even that needs to write
    // beside the file (a WAL store in a folder we may not write).
    for (const char* options : {"", "&immutable=1"}) {
        try {
            const Connection connection(readOnlyUri(path_, options), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            std::vector<std::string> skipped;
            values_ = readEntries(connection, where(), skipped);
            for (std::string& message : skipped)
                logError(std::move(message));
            return;
        } catch (const SqlError&) {
        }
    }
}

bool SaveStore::moveAside(const std::string& reason) {
    const std::string stamp = utcStamp();
    std::filesystem::path aside = withSuffix(path_, ".corrupt-" + stamp);
    for (int n = 2; anyExists(aside); ++n)
        aside = withSuffix(path_, fmt::format(".corrupt-{}-{}", stamp, n));

    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    for (const char* companion : kCompanions) {
        if (ec) break;
        const std::filesystem::path from = withSuffix(path_, companion);
        if (std::filesystem::exists(from, ec))
            std::filesystem::rename(from, withSuffix(aside, companion), ec);
    }
    if (ec) {
        fail("is damaged (" + reason + ") and cannot be moved aside", ec.message());
        return false;
    }
    logError(fmt::format("Store file {} is damaged ({}); it is kept as {} and a new store is started",
                         path_.string(), reason, aside.string()));
    return true;
}

void SaveStore::fail(const std::string& what, const std::string& reason) {
    database_.reset();
    if (failureReported_) return;
    failureReported_ = true;
    logError(fmt::format("Store file {} {}: {}; values are kept in memory until the game closes",
                         path_.string(), what, reason));
}

std::string SaveStore::where() const {
    return path_.empty() ? std::string("In-memory store") : "Store file " + path_.string();
}

void SaveStore::write(const std::string& key, const StoredValue* value) {
    const auto found = values_.find(key);
    if (found == values_.end() ? !value : value && sameValue(found->second, *value))
        return; // stored as it is already: nothing to write
    if (value)
        values_.insert_or_assign(key, *value);
    else
        values_.erase(key);
    if (!database_) return;

    Statement& statement = value ? *database_->replace : *database_->erase;
    sqlite3_stmt* s = statement.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        sqlite3_bind_text(s, 2, storedTypeName(static_cast<StoredType>(value->index())), -1, SQLITE_STATIC);
        std::visit(
            [s](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::same_as<V, std::int64_t>)
                    sqlite3_bind_int64(s, 3, v);
                else if constexpr (std::same_as<V, double>)
                    std::isnan(v) ? sqlite3_bind_null(s, 3) : sqlite3_bind_double(s, 3, v);
                else if constexpr (std::same_as<V, bool>)
                    sqlite3_bind_int(s, 3, v ? 1 : 0);
                else
                    sqlite3_bind_text(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
            },
            *value);
    }
    try {
        statement.step();
        statement.reset();
        wroteLog_ = true;
    } catch (const SqlError& error) {
        statement.reset();
        fail("cannot be written", error.reason);
    }
}

template <StorableValue T> T SaveStore::load(const std::string& key, const T& defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    const StoredValue& value = found->second;
    constexpr StoredType wanted = storedTypeOf<T>();
    const auto stored = static_cast<StoredType>(value.index());
    if (stored != wanted) {
        Log::error(fmt::format("{}: key '{}' holds {}, read as {}; the default is used", where(), key,
                               storedTypeName(stored), storedTypeName(wanted)));
        return defaultValue;
    }
    if constexpr (std::same_as<T, int>) {
        const std::int64_t v = std::get<std::int64_t>(value);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
        Log::error(fmt::format("{}: key '{}' holds {}, outside the range of int; the default is used",
                               where(), key, v));
        return defaultValue;
    } else if constexpr (std::same_as<T, float>) {
        const double v = std::get<double>(value);
        if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max())
            return static_cast<float>(v);
        Log::error(fmt::format("{}: key '{}' holds {}, outside the range of float; the default is used",
                               where(), key, v));
        return defaultValue;
    } else {
        return std::get<T>(value);
    }
}

template <StorableValue T> void SaveStore::save(const std::string& key, const T& value) {
    StoredValue stored;
    if constexpr (std::same_as<T, int>)
        stored = static_cast<std::int64_t>(value);
    else if constexpr (std::same_as<T, float>)
        stored = static_cast<double>(value);
    else
        stored = value;
    write(key, &stored);
}

template int SaveStore::load<int>(const std::string&, const int&) const;
template float SaveStore::load<float>(const std::string&, const float&) const;
template bool SaveStore::load<bool>(const std::string&, const bool&) const;
template std::string SaveStore::load<std::string>(const std::string&, const std::string&) const;
template void SaveStore::save<int>(const std::string&, const int&);
template void SaveStore::save<float>(const std::string&, const float&);
template void SaveStore::save<bool>(const std::string&, const bool&);
template void SaveStore::save<std::string>(const std::string&, const std::string&);

std::string SaveStore::load(const std::string& key, const char* defaultValue) const {
    return load<std::string>(key, std::string(defaultValue ? defaultValue : ""));
}

void SaveStore::save(const std::string& key, const char* value) {
    save<std::string>(key, std::string(value ? value : ""));
}

bool SaveStore::hasKey(const std::string& key) const {
    return values_.contains(key);
}

void SaveStore::deleteKey(const std::string& key) {
    write(key, nullptr);
}

std::vector<StoredEntry> SaveStore::entries() const {
    std::vector<StoredEntry> list;
    list.reserve(values_.size());
    for (const auto& [key, value] : values_)
        list.push_back({key, value});
    return list;
}

nlohmann::json SaveStore::toJson() const {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& entry : values_) {
        // Not a structured binding: clang 14 (the fuzzing build) refuses to capture one in a lambda.
        // dump() throws on bytes that are not UTF-8, and text in a store may hold any bytes: those
        // become U+FFFD.
        const std::string& key = entry.first;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                nlohmann::json& slot = object[Utf8::valid(key)];
                if constexpr (std::same_as<V, double>)
                    slot = std::isfinite(v) ? nlohmann::json(v) : nullptr;
                else if constexpr (std::same_as<V, std::string>)
                    slot = Utf8::valid(v);
                else
                    slot = v;
            },
            entry.second);
    }
    return object;
}

} // namespace engine
