#include "store/schema.h"

#include <array>
#include <string>

#include "store/sqlite_library.h"

namespace orvan::store {

namespace {

// Each step is written once and never changed afterwards: books in the field were built by it.
constexpr std::array<Migration, 4> kMigrations{{
    {1, R"sql(
CREATE TABLE person(
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  name        TEXT NOT NULL,
  name_folded TEXT NOT NULL,
  sex         TEXT NOT NULL DEFAULT '',
  lunar_day   TEXT NOT NULL DEFAULT '',
  lunar_month TEXT NOT NULL DEFAULT '',
  year_stem   TEXT NOT NULL DEFAULT '',
  year_branch TEXT NOT NULL DEFAULT '',
  hour        TEXT NOT NULL DEFAULT '',
  notes       TEXT NOT NULL DEFAULT '',
  created     INTEGER NOT NULL,
  changed     INTEGER NOT NULL
);
CREATE INDEX person_by_name ON person(name_folded, name);
)sql"},
    // The birth moment: solar date, clock time and place, with the options it is read with.
    {2, R"sql(
ALTER TABLE person ADD COLUMN birth_date TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN birth_time TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN place      TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN zone       TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN utc_offset TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN hour_basis TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN late_ti    TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN calendar   TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN leap       TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN longitude  REAL;
ALTER TABLE person ADD COLUMN latitude   REAL;
CREATE INDEX person_by_date ON person(birth_date);
)sql"},
    // Tags, and the recent order: `recent` counts up with every open or save, so it orders
    // without ties. The recent index holds the folded name, so a name search in recent order
    // reads the index alone.
    {3, R"sql(
CREATE TABLE tag(
  person_id  INTEGER NOT NULL REFERENCES person(id) ON DELETE CASCADE,
  position   INTEGER NOT NULL,
  tag        TEXT NOT NULL,
  tag_folded TEXT NOT NULL,
  PRIMARY KEY(person_id, position)
) WITHOUT ROWID;
CREATE INDEX tag_by_folded ON tag(tag_folded);
ALTER TABLE person ADD COLUMN last_opened INTEGER;
ALTER TABLE person ADD COLUMN recent INTEGER NOT NULL DEFAULT 0;
UPDATE person SET recent = ranked.position
  FROM (SELECT id, row_number() OVER (ORDER BY changed, id) AS position FROM person) AS ranked
  WHERE ranked.id = person.id;
CREATE INDEX person_by_recent ON person(recent DESC, name_folded);
CREATE INDEX person_by_opened ON person(last_opened) WHERE last_opened IS NOT NULL;
)sql"},
    // The death: solar date, time and place, or the lunar day and month with the leap mark.
    {4, R"sql(
ALTER TABLE person ADD COLUMN death_date        TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN death_time        TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN death_place       TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN death_lunar_day   TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN death_lunar_month TEXT NOT NULL DEFAULT '';
ALTER TABLE person ADD COLUMN death_leap        INTEGER NOT NULL DEFAULT 0;
)sql"},
}};

}  // namespace

std::span<const Migration> Migrations() { return kMigrations; }

int SchemaVersion() { return kMigrations.back().version; }

int Migrate(sqlite3* db, int fromVersion) {
    for (const Migration& step : kMigrations) {
        if (step.version <= fromVersion) continue;
        if (const int rc = Sqlite().exec(db, std::string(step.sql).c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return rc;
    }
    // Pragmas take no parameters; both values are this program's constants.
    const std::string header = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                               "; PRAGMA user_version = " + std::to_string(SchemaVersion()) + ";";
    return Sqlite().exec(db, header.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace orvan::store
