// The function table and the dispatch the player fills.

#include "script/function_table.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace orva {
namespace {

// Walks every id from 0 to kFunctionCount - 1 and checks that looking the row's name back up
// returns the same id, so no two rows share a name; ids outside that range give nullptr rather
// than throwing.
TEST(FunctionTable, NamesAndIdsLeadToTheSameRow) {
  for (int id = 0; id < kFunctionCount; ++id) {
    const FunctionInfo* info = FunctionById(id);
    ASSERT_NE(info, nullptr) << id;
    EXPECT_EQ(FunctionIdByName(info->name), id) << info->name;
  }
  EXPECT_EQ(FunctionById(-1), nullptr);
  EXPECT_EQ(FunctionById(kFunctionCount), nullptr);
  EXPECT_EQ(FunctionIdByName("calc"), std::nullopt);  // names are matched with their case
  EXPECT_EQ(FunctionIdByName("Calc"), static_cast<int>(FunctionId::kCalc));
}

// The refusal throws EOrvaError naming the function by its table name, and the first handler stays
// registered.
TEST(FunctionDispatch, ASecondHandlerForOneFunctionIsRefused) {
  FunctionDispatch dispatch;
  dispatch.AddHandler(FunctionId::kCalc, [](FunctionCall&) {});
  try {
    dispatch.AddHandler(FunctionId::kCalc, [](FunctionCall&) {});
    FAIL() << "a second handler was accepted";
  } catch (const EOrvaError& e) {
    EXPECT_STREQ(e.what(), "built-in function Calc registered twice");
  }
  EXPECT_TRUE(dispatch.HasHandler(static_cast<int>(FunctionId::kCalc)));
  EXPECT_FALSE(dispatch.HasHandler(static_cast<int>(FunctionId::kGetProp)));
  // An id one past the end of the table reads as having no handler instead of raising an error.
  EXPECT_FALSE(dispatch.HasHandler(kFunctionCount));
}

}  // namespace
}  // namespace orva
