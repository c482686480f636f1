#include "files/CheckedTextIArchive.h"

#include "FileText.h"

#include "sets/ProductionInfo.h"

#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string WrittenShow() {
    ProductionInfo show;
    show.SetName("Show");
    show.SetNumberOfSegments(2);
    std::ostringstream out;
    {
        cdz::files::TextOArchive archive(out);
        archive << show;
    }
    return out.str();
}

bool ReadsShow(const std::string& text) {
    std::istringstream in(text);
    ProductionInfo show;
    try {
        cdz::files::CheckedTextIArchive archive(in);
        archive >> show;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The show file: its info, the name texts, the vector of segment pointers and the
// first segment's pointer record, which introduces class id 3.
TEST(CheckedTextIArchive, RefusesNegativeClassIdsAndBackReferencesThatNoFileHolds) {
    const std::string good = WrittenShow();
    ASSERT_TRUE(ReadsShow(good));
    const std::string head = "22 serialization::archive 18 0 0 ";
    ASSERT_EQ(good.rfind(head, 0), 0u) << good;
    const size_t segments = good.find(" 0 0 2 0 3 ");
    ASSERT_NE(segments, std::string::npos) << good;
    struct Case {
        const char* name;
        std::string text;
    };
    auto replaced = [&](size_t at, size_t length, const std::string& with) {
        return std::string(good).replace(at, length, with);
    };
    for (const Case& c : {Case{"negative class id", replaced(segments, 11, " 0 0 2 0 -5 ")},
                          // The show tracked, and its first segment a reference back to it.
                          Case{"reference back", replaced(0, head.size(), "22 serialization::archive 18 1 0 0 ")
                                                     .replace(segments + 2, 11, " 0 0 2 0 0 0 ")}}) {
        EXPECT_FALSE(ReadsShow(c.text)) << c.name;
    }
}

}  // namespace
