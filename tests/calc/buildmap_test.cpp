/*
 * Checks the flat list of names and values that exportdata builds from a state: how many entries
 * of each kind it holds, which comes first, and that typed inputs arrive under their keys.
 */
#include <gtest/gtest.h>

#include "calc/state/buildmap.h"

using namespace calc;

TEST(BuildMap, KindsAndOrder) {
    MyHomePageState s;
    const BuildMap m = exportdata(s);
    ASSERT_EQ(m.size(), 190u);
    int texts = 0, ints = 0, doubles = 0, bools = 0;
    for (const auto& [k, v] : m) {
        texts += std::holds_alternative<std::string>(v);
        ints += std::holds_alternative<int>(v);
        doubles += std::holds_alternative<double>(v);
        bools += std::holds_alternative<bool>(v);
    }
    // 4 + 70 + 30 + 86 = 190, the size asserted above, so no entry can hold a further kind.
    EXPECT_EQ(texts, 4);
    EXPECT_EQ(ints, 70);
    EXPECT_EQ(doubles, 30);
    EXPECT_EQ(bools, 86);
    EXPECT_EQ(m.front().first, "character");
    EXPECT_EQ(std::get<std::string>(m.front().second), "ganyu");
}

TEST(BuildMap, CarriesStoredInputsNotDerivedOnes) {
    MyHomePageState s;
    s.enemydefinput = 20;
    s.enemydefdebuff = 50;
    s.cons = 3;
    const BuildMap m = exportdata(s);
    // The throw turns an absent key into a failed test, since a reference has no empty value to
    // return.
    auto find = [&](std::string_view k) -> const BuildValue& {
        for (const auto& kv : m)
            if (kv.first == k) return kv.second;
        throw std::runtime_error("missing");
    };
    EXPECT_EQ(std::get<int>(find("enemydefinput")), 20);
    // The field cons travels under the key "Constellation", not under its own name.
    EXPECT_EQ(std::get<int>(find("Constellation")), 3);
}
