// The tables of the family store, as SQL, and the steps that bring an older
// store up to the schema this program writes. doc/store.md describes every
// table.
#pragma once

namespace lin {

struct SchemaObject {
  const char* name;
  const char* sql;  // CREATE TABLE or CREATE INDEX
};

// Every table of the current schema, records before what refers to them.
extern const SchemaObject kStoreTables[];
extern const int kStoreTableCount;
// Every index beyond the tables' own keys.
extern const SchemaObject kStoreIndexes[];
extern const int kStoreIndexCount;

// The tables whose changes the undo history records, in the order they
// are attached to a session (records before the structures that hang on
// them).
inline constexpr const char* kFamilyTables[] = {
    "record",          "name",       "event",
    "citation",        "note_link",  "media_link",
    "repository_link", "extra_line", "link",
};

// kStoreUpgrades[v - 1] brings a store of version v to v + 1; there are
// kStoreSchemaVersion - 1 of them. Version 1 is the first.
extern const char* const kStoreUpgrades[];
extern const int kStoreUpgradeCount;

}  // namespace lin
