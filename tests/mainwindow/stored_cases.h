#pragma once
// Cases stored straight into a case database before the window starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/record_base.h"

namespace qorvel {

struct Person {
    const char* name;
    TShortDate date;
    const char* category = "家人";
    bool male = true;
    bool lunar = false;
    bool leap = false;
};

// Stores the people through the database object, in one batch.
inline void StoreCases(const std::string& dbPath, const std::vector<Person>& people) {
    MRecordBase db;
    ASSERT_GE(db.OpenDatabase(dbPath, false), 0) << db.lastError;
    ASSERT_EQ(db.OpenDb(), SQLITE_OK);
    for (const Person& p : people) {
        TRecordData rec;
        rec.info.Name = p.name;
        rec.info.Date = p.date;
        rec.info.IsMale = p.male;
        rec.info.IsLunar = p.lunar;
        rec.info.IsLeap = p.leap;
        rec.className = p.category;
        ASSERT_GT(db.InsertCaseInOpenDb(rec), 0) << db.lastError;
    }
    ASSERT_TRUE(db.CloseDb());
}

}  // namespace qorvel
