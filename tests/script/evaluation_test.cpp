// Evaluating compiled expressions against the store.

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/limits.h"
#include "core/work_meter.h"
#include "script/function_table.h"
#include "script/operations.h"
#include "script/param_types.h"
#include "script_support.h"

namespace orva {
namespace {

using test::AddFloat;
using test::AddInt;
using test::AddStr;
using test::Evaluated;

// Each case declares its variables, runs one expression and reads one variable as text.
struct EvalCase {
  const char* text;
  const char* var;
  // The expected value is compared with the variable's GetStr, so numbers and booleans are checked
  // as text such as "3.5" or "TRUE".
  const char* expected;
};

// b starts at 4. x is a 3 by 4 integer array whose flat element k holds k*10, with a row stride of
// 4. So x[1, 2] is flat element 6 and holds 60, and x[0, 5] is flat element 5 and holds 50.
void Declare(TParamCollection& store) {
  AddInt(store, "i", 0);
  AddInt(store, "j", 0);
  AddFloat(store, "r", 0);
  AddStr(store, "s", "");
  store.AddNamedVar("f", PT_BOOL);
  AddInt(store, "b", 4);
  TParamCollectionItem* x = store.AddNamedVar("x", PT_INT);
  const int32_t dims[] = {3, 4};
  x->Value()->SetDims(dims);
  for (int32_t k = 0; k < 12; ++k) x->Value()->SetIntAt(k, k * 10);
}

TEST(Evaluation, OperatorsFollowTheTemporaryAndTheDestination) {
  // The left operand's type picks the arithmetic: 2 / 4.0 is integer 0 while 7.0 / 2 is 3.5, and 1
  // == 1.5 compares as integers. A string left operand compares as text, so "10" < 9. Shift counts
  // act modulo 32, >> fills with zeros, and integer overflow wraps. + on strings adds numerically,
  // and \n in a literal becomes CR LF.
  const EvalCase cases[] = {
      {"i = 7 / 2", "i", "3"},
      {"i = -7 % 2", "i", "-1"},
      {"r = 7.0 / 2", "r", "3.5"},
      {"r = 2 / 4.0", "r", "0"},
      {"s = \"12\" + \"30\"", "s", "42"},
      {"s = \"12\" ++ \"30\"", "s", "1230"},
      {"i = 1 << 33", "i", "2"},
      {"i = -8 >> 1", "i", "2147483644"},
      {"i = 2147483647 + 1", "i", "-2147483648"},
      {"i = 65536 * 65536", "i", "0"},
      {"i = 6 | 3", "i", "7"},
      {"i = 6 & 3", "i", "2"},
      {"i = 6 ^ 3", "i", "5"},
      {"f = \"abc\" < \"abd\"", "f", "TRUE"},
      {"f = \"B\" < \"a\"", "f", "TRUE"},
      {"f = \"ab\" < \"abc\"", "f", "TRUE"},
      {"f = 1 == 1.5", "f", "TRUE"},
      {"f = 1.5 == 1", "f", "FALSE"},
      {"f = \"10\" < 9", "f", "TRUE"},
      {"f = TRUE > FALSE", "f", "TRUE"},
      {"f = 3 <> 3", "f", "FALSE"},
      {"f = 3 >= 3", "f", "TRUE"},
      {"i = 1 + 2 * 3", "i", "7"},
      {"i = (1 + 2) * 3", "i", "9"},
      {"i = -2 * 3", "i", "-6"},
      {"i = b * -b", "i", "-16"},
      {"i = 10 - -3", "i", "13"},
      {"i = 1 + +2", "i", "3"},
      {"i = 1 < 2 + 1", "i", "1"},
      {"i = 2 + 3 ++ 4", "i", "54"},
      {"i = x[1, 2]", "i", "60"},
      {"i = x[0, 5]", "i", "50"},
      {"i = x[b - 3, (1 + 1)]", "i", "60"},
      {"x[2, 3] = 7", "x", "0"},
      {"s = \"a\\\"b\\\\c\"", "s", "a\"b\\c"},
      {"s = \"line\\nnext\"", "s", "line\r\nnext"},
      {"r = 1e3 + $1F", "r", "1031"},
      {"s = 2 * 2.5", "s", "4"},
      {"s = 2.5 * 2", "s", "5"},
      {"r = 0.1 + 0.2", "r", "0.3"},
      {"s = TRUE", "s", "TRUE"},
      {"i = i", "i", "0"},
      {"i = (b + 5) * (b + 1)", "i", "45"},
      {"b = b * b + b", "b", "20"},
      {"s = s ++ s ++ \"y\"", "s", "y"},
  };
  // Every way of running an expression (looking each name up, bound names, typed plans) gives
  // the same results, the first time and again.
  for (bool fast : {true, false}) {
    // The switch is global. The test restores true after both passes so later tests run with fast
    // paths on.
    TOrvaParser::SetFastPaths(fast);
    for (const EvalCase& c : cases) {
      TParamCollection store;
      Declare(store);
      Evaluated run(store, c.text);
      EXPECT_EQ(store.FindVar(c.var)->Value()->GetStr(), c.expected) << c.text << " fast=" << fast;
      // A fresh store counts 49 items, as the malformed-operations test shows, and Declare adds 7.
      // Any extra item would be a leftover temporary.
      EXPECT_EQ(store.Count(), 49 + 7) << c.text << ": temporaries must be gone";
      run.parser.Execute(store);
      // Expressions that read what they write (i = i + ...) may give another value the second time.
      const std::string_view text(c.text);
      // The test looks for the variable's name after the first '='. When it appears there, as in b
      // = b * b + b, the second run may differ and is not checked.
      if (text.find(c.var, text.find('=') + 1) == std::string_view::npos) {
        EXPECT_EQ(store.FindVar(c.var)->Value()->GetStr(), c.expected) << c.text << " again, fast=" << fast;
      }
    }
  }
  TOrvaParser::SetFastPaths(true);
}

// x[2, 3] is flat element 2*4+3 = 11, and x[0, 1] holds 10, so element 11 becomes 15 and the array
// keeps its 12 elements.
TEST(Evaluation, ElementAssignmentWritesThrough) {
  TParamCollection store;
  Declare(store);
  Evaluated run(store, "x[2, 3] = x[0, 1] + 5");
  EXPECT_EQ(store.FindVar("x")->Value()->GetIntAt(11), 15);
  EXPECT_EQ(store.FindVar("x")->Value()->Count(), 12);
}

TEST(Evaluation, ErrorsStopAtTheFailingOperationAndKeepEarlierEffects) {
  struct Case {
    const char* text;
    const char* var;
    const char* expected;
  };
  const Case cases[] = {
      {"i = 5", "i", "5"},
      {"i = x[3, 0]", "i", "0"},   // beyond the element count
      {"i = x[1]", "i", "0"},      // wrong number of indices
      {"i = x[0, -1]", "i", "0"},  // negative flat index fails when used
      {"i = 1 / 0", "i", "0"},
      {"i = 1 % 0", "i", "0"},
      {"r = 1.0 / 0", "r", "0"},
      {"r = 1e4000 * 1e4000", "r", "0"},
      {"i = -2147483648 / -1", "i", "0"},
      {"i = missing + 1", "i", "0"},
  };
  for (bool fast : {true, false}) {
    TOrvaParser::SetFastPaths(fast);
    for (const Case& c : cases) {
      TParamCollection store;
      Declare(store);
      // Each failing case, in both modes, must leave the destination at its declared 0, leave no
      // temporaries and leave Result null.
      Evaluated run(store, c.text);
      run.parser.Execute(store);
      EXPECT_EQ(store.FindVar(c.var)->Value()->GetStr(), c.expected) << c.text << " fast=" << fast;
      EXPECT_EQ(store.Count(), 49 + 7) << c.text;
      EXPECT_EQ(run.parser.Result(), nullptr) << c.text;
    }
  }
  TOrvaParser::SetFastPaths(true);
  // The operations compiled from the text run in order: the first assignment stays done.
  TParamCollection store;
  Declare(store);
  TOrvaParser p;
  TOpeData first;
  first.opcode = ocTo;
  first.dest = "i";
  first.operands.push_back(NewParam(PT_INT));
  first.operands.back()->SetInt(9);
  // The second operation targets a name absent from the store, so execution stops there, but the 9
  // already written to i stays.
  p.AddOperation(std::move(first));
  TOpeData second;
  second.opcode = ocTo;
  second.dest = "nothing";
  second.operands.push_back(NewParam(PT_INT));
  p.AddOperation(std::move(second));
  p.Execute(store);
  EXPECT_EQ(store.FindVar("i")->Value()->GetInt(), 9);
}

TEST(Evaluation, ResultComesOnlyFromTheExpressionValue) {
  TParamCollection store;
  Declare(store);
  // Result is set only for an expression without an assignment. "a" ++ 1.5 gives "a1.5", while i =
  // 3 leaves it null.
  Evaluated value(store, "1 + 2");
  ASSERT_NE(value.parser.Result(), nullptr);
  EXPECT_EQ(value.parser.Result()->VarType(), PT_INT);
  EXPECT_EQ(value.parser.Result()->GetInt(), 3);
  Evaluated text(store, "\"a\" ++ 1.5");
  ASSERT_NE(text.parser.Result(), nullptr);
  EXPECT_EQ(text.parser.Result()->GetStr(), "a1.5");
  Evaluated assignment(store, "i = 3");
  EXPECT_EQ(assignment.parser.Result(), nullptr);
  // Evaluating again replaces the result.
  store.FindVar("b")->Value()->SetInt(10);
  Evaluated again(store, "b");
  EXPECT_EQ(again.parser.Result()->GetInt(), 10);
  store.FindVar("b")->Value()->SetInt(11);
  // Executing the same parser again reads b afresh, so the result changes from 10 to 11.
  again.parser.Execute(store);
  EXPECT_EQ(again.parser.Result()->GetInt(), 11);
}

TEST(Evaluation, AVariableNamedLikeATemporaryIsUsedInItsPlace) {
  TParamCollection store;
  Declare(store);
  // A store variable named like a compiler temporary is reused as that temporary. 1 + 2 is
  // computed into the string ____0, which still holds "3" afterwards, and i still gets 3.
  AddStr(store, "____0", "");
  Evaluated run(store, "i = 1 + 2");
  EXPECT_EQ(store.FindVar("i")->Value()->GetInt(), 3);
  // The sum went through the existing string variable, which stays.
  EXPECT_EQ(store.FindVar("____0")->Value()->GetStr(), "3");
}

TEST(Evaluation, RebindsWhenTheStoreChanges) {
  TParamCollection store;
  Declare(store);
  TOrvaParser p;
  CompileExpression("i = i + b", p);
  // i starts at 0 and the global b is 4, so i becomes 4. At frame 1 a local b of 100 gives 104.
  // Back at frame 0, the global 4 gives 108. After b is deleted, the run stops and i stays 108.
  p.Execute(store);
  EXPECT_EQ(store.FindVar("i")->Value()->GetInt(), 4);
  // A local b of the current depth now hides the global one.
  store.SetCurrentFrame(1);
  TParamCollectionItem* local = AddInt(store, "b", 100);
  local->SetFrame(1);
  local->SetLocal(true);
  p.Execute(store);
  EXPECT_EQ(store.FindVar("i")->Value()->GetInt(), 104);
  store.SetCurrentFrame(0);
  p.Execute(store);
  EXPECT_EQ(store.FindVar("i")->Value()->GetInt(), 108);
  store.FreeFrame(1);
  store.DeleteVar(store.FindVar("b"));
  p.Execute(store);  // b is gone: the expression stops
  EXPECT_EQ(store.FindVar("i")->Value()->GetInt(), 108);
}

// A stand-in for Calc: compiles its text and runs it in the same store.
class CalcFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler compiles the first argument's text (empty when there are no arguments) into a
    // fresh parser and runs it on the caller's store. For non-empty text it then sets the call's
    // destination to TRUE.
    functions_.SetHandler(FunctionId::kCalc, [](FunctionCall& call) {
      const std::string text = call.args.empty() ? std::string() : call.args[0]->GetStr();
      TOrvaParser inner;
      CompileExpression(text, inner);
      inner.Execute(call.store);
      if (!text.empty()) call.dest.SetBool(true);
    });
    store_.SetFunctions(&functions_);
    Declare(store_);
  }
  FunctionDispatch functions_;
  TParamCollection store_;
};

TEST_F(CalcFixture, NestedEvaluationSeesTheOuterTemporaries) {
  Evaluated run(store_, "s = Calc(\"s = ____0\")");
  // The inner expression read the outer literal's temporary; the outer then stored "TRUE".
  EXPECT_EQ(store_.FindVar("s")->Value()->GetStr(), "TRUE");
  AddStr(store_, "t", "");
  Evaluated inner(store_, "i = Calc(\"t = ____0\")");
  // t receives the outer literal's own text, which shows that ____0 in the inner text named the
  // outer string temporary.
  EXPECT_EQ(store_.FindVar("t")->Value()->GetStr(), "t = ____0");
  EXPECT_EQ(store_.FindVar("i")->Value()->GetInt(), 0);  // "TRUE" is no integer text
  // The count is one above 49 + 7 because t was added. No temporaries remain after the nested
  // runs.
  EXPECT_EQ(store_.Count(), 49 + 8);
}

TEST_F(CalcFixture, SiblingCallsRunTheLaterFirst) {
  // This handler only logs each argument into s. Calc("g") is logged before Calc("f"), so s reads
  // "gf".
  functions_.SetHandler(FunctionId::kCalc, [](FunctionCall& call) {
    TParamCollectionItem* log = call.store.FindVar("s");
    log->Value()->SetStr(log->Value()->GetStr() + call.args[0]->GetStr());
  });
  Evaluated run(store_, "i = Calc(\"f\") + Calc(\"g\")");
  EXPECT_EQ(store_.FindVar("s")->Value()->GetStr(), "gf");
}

TEST_F(CalcFixture, EndlessNestingStopsAtTheDepthLimit) {
  // loop holds text that calls Calc on itself. After the nesting is cut off, the depth counter is
  // back at 0, and only the added loop variable remains beyond 49 + 7.
  AddStr(store_, "loop", "Calc(loop)");
  Evaluated run(store_, "Calc(loop)");
  EXPECT_EQ(store_.EvaluationDepth(), 0);
  EXPECT_EQ(store_.Count(), 49 + 8);
}

TEST(Evaluation, MissingHandlersAndUnknownIdsDoNothing) {
  TParamCollection store;
  Declare(store);
  FunctionDispatch functions;
  store.SetFunctions(&functions);
  // With an empty FunctionDispatch, Length has no handler, so its temporary stays 0 and i becomes
  // 1.
  Evaluated run(store, "i = Length(\"abc\") + 1");
  EXPECT_EQ(store.FindVar("i")->Value()->GetInt(), 1);
  TOrvaParser p;
  TOpeData op;
  op.opcode = ocFunc;
  op.func_id = 200;
  op.dest = "____0";
  p.AddOperation(std::move(op));
  TOpeData odd;
  odd.opcode = 77;
  odd.dest = "i";
  p.AddOperation(std::move(odd));
  // Neither the unknown function id 200 nor the unknown opcode 77 leaves any variable behind.
  p.Execute(store);
  EXPECT_EQ(store.Count(), 49 + 7);
}

TEST(Evaluation, GetPropTypesItsTemporaryByProperty) {
  TParamCollection store;
  Declare(store);
  FunctionDispatch functions;
  // The stub always returns "12.5", and the property number given to GetProp types the temporary.
  // Property 0 is a string and keeps "12.5", 3 is an integer and reads 0, and 95 is a real and
  // keeps 12.5.
  functions.SetHandler(FunctionId::kGetProp, [](FunctionCall& call) { call.dest.SetStr("12.5"); });
  store.SetFunctions(&functions);
  Evaluated name(store, "s = GetProp(\"c\", 0) ++ \"\"");  // PR_NAME: string
  EXPECT_EQ(store.FindVar("s")->Value()->GetStr(), "12.5");
  Evaluated left(store, "s = GetProp(\"c\", 3) ++ \"\"");  // PR_LEFT: integer, "12.5" is no integer text
  EXPECT_EQ(store.FindVar("s")->Value()->GetStr(), "0");
  Evaluated param(store, "s = GetProp(\"c\", 95) ++ \"\"");  // PR_PARAM1: real
  EXPECT_EQ(store.FindVar("s")->Value()->GetStr(), "12.5");
  store.FindVar("s")->Value()->SetStr("kept");
  // Property 162 makes the expression fail, so s keeps "kept".
  Evaluated bad(store, "s = GetProp(\"c\", 162)");
  EXPECT_EQ(store.FindVar("s")->Value()->GetStr(), "kept");
}

TEST(Evaluation, MalformedOperationsMakeTheirError) {
  TParamCollection store;
  TOrvaParser p;
  TOpeData op;
  op.opcode = ocNone;
  op.dest = "____0";
  op.operands.push_back(NewParam(PT_STR));
  op.operands.back()->SetStr("x");
  p.AddOperation(std::move(op));
  // Executing an ocNone operation leaves the store at the fresh 49 items. TempTypeFor throws
  // instead, with a message naming destination ____0, opcode ocNone and operand x.
  p.Execute(store);
  EXPECT_EQ(store.Count(), 49);
  try {
    TOpeData again;
    again.opcode = ocNone;
    again.dest = "____0";
    again.operands.push_back(NewParam(PT_STR));
    again.operands.back()->SetStr("x");
    TempTypeFor(again);
    FAIL();
  } catch (const EOrvaError& e) {
    EXPECT_STREQ(e.what(), "不正な式\r\n\r\n代入先:____0演算タイプ:ocNone\r\nx");
  }
}

}  // namespace
}  // namespace orva

namespace orva {
namespace {

TEST(Evaluation, AppendingToAVariableWorksInPlace) {
  TParamCollection store;
  test::AddStr(store, "s", "");
  test::AddStr(store, "t", "");
  TOrvaParser append;
  CompileExpression("s = s ++ \"ab\"", append);
  TOrvaParser copy;
  CompileExpression("t = \"ab\" ++ t", copy);
  // WorkDone is a running counter, so the differences around each loop give each expression's
  // cost. Both expressions build the same 40000-character string. Appending must cost under 2 *
  // 40000, while prepending must cost over 20000 * 20000.
  const int64_t before = WorkDone();
  for (int i = 0; i < 20000; ++i) append.Execute(store);
  const int64_t appended = WorkDone() - before;
  for (int i = 0; i < 20000; ++i) copy.Execute(store);
  const int64_t copied = WorkDone() - before - appended;
  EXPECT_EQ(store.FindVar("s")->Value()->GetStr(), store.FindVar("t")->Value()->GetStr());
  EXPECT_EQ(store.FindVar("s")->Value()->GetStr().size(), 40000u);
  // Appending costs what it adds; building a new string costs the whole string every time.
  EXPECT_LT(appended, 2 * 40000);
  EXPECT_GT(copied, int64_t{20000} * 20000);
}

TEST(Evaluation, ValuesShareOneMemoryBudget) {
  // Most of the budget held elsewhere, as by other arrays.
  int64_t elsewhere = 0;
  // Charges elsewhere with all but 1000 bytes of the remaining budget. Growing the real value to
  // 1000 elements then throws and leaves its count at 1, while 50 elements still fit.
  value_memory::Recharge(elsewhere, limits::kMaxValueBytes - value_memory::Held() - 1000);
  TParamFloat value;
  EXPECT_THROW(value.SetCount(1000), EOrvaError);
  EXPECT_EQ(value.Count(), 1);
  value.SetCount(50);
  // What a value gives back is free again.
  value_memory::Recharge(elsewhere, 0);
  value.SetCount(1000);
  EXPECT_EQ(value.Count(), 1000);
}

}  // namespace
}  // namespace orva
