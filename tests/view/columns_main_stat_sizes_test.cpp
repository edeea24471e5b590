// The main-stat drop-downs draw their first three items larger than the rest.
#include <gtest/gtest.h>

#include "view/columns/columns.h"
#include "view/columns_support.h"
#include "view/testing/harness.h"

namespace view {
namespace {

TEST(ColumnsMainStatSizes, FirstThreeItemsAt15TheRestAt10) {
    testing::Harness h(columns_test::columnsHome);
    for (const char* key : {"artifact3mainstatcat", "artifact4mainstatcat", "artifact5mainstatcat"}) {
        const Node* dd = h.find(key);
        ASSERT_NE(dd, nullptr) << key;
        ASSERT_GT(dd->items.size(), 3u) << key;
        for (std::size_t i = 0; i < dd->items.size(); ++i)
            EXPECT_EQ(dd->items[i].fontSize, i < 3 ? 15.0f : 10.0f) << key << " item " << i + 1;
    }
}

}  // namespace
}  // namespace view
