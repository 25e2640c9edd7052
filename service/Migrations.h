#pragma once

#include <cstdint>
#include <vector>

#include "service/SqliteDb.h"

namespace service {

// A database this service cannot use as it stands: one written by a newer service.
class SchemaError : public StorageError {
public:
    using StorageError::StorageError;
};

// One numbered step of the schema. Steps only ever get added: a database made by any earlier
// service runs the steps it lacks, in order, each in its own transaction.
struct Migration {
    int version;
    const char* sql;
};

const std::vector<Migration>& SqliteMigrations();
int LatestSchemaVersion();

// The version a database records (0 for an empty database or one without any step yet).
int SchemaVersion(SqliteDb& db);
// Runs the steps between the database's version and `target`. A database that claims a version
// past what this service knows is refused with a SchemaError saying so, and left untouched.
void Migrate(SqliteDb& db, int target = LatestSchemaVersion());

}  // namespace service
