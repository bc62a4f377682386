// The loadable SQLite extension libtavlora_sqlite: registers on a connection
// of any SQLite tool the collation and the SQL functions the databases'
// tables and triggers name, from the program's own code (DaoFunctions.cpp),
// so that the tool sorts, compares and checks the files as the program does.
//   sqlite3 tavlora.mdb
//   .load <program folder>/libtavlora_sqlite
#include "platform/dao/DaoInternal.h"
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** error,
                                                                              const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int rc = dao::detail::registerFunctions(db);
    if (rc != SQLITE_OK && error)
        *error = sqlite3_mprintf("libtavlora_sqlite: %s", sqlite3_errstr(rc));
    return rc;
}
