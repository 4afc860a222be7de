/*
 * Compiles an infix script expression into a flat list of three-address operations and serializes
 * it. Compile first lifts string literals into temporaries. CompileText then works from the inside
 * out: each function call, then each subscript, then each parenthesized group is compiled ahead of
 * the text around it and replaced by the name of the temporary that holds its value. Only a flat
 * run of operators and operands reaches CompileTokens, and nested parts recurse through
 * CompileAssignment with a growing depth. RemoveCopies then folds temp-to-temp copies away, SaveTo
 * writes the list as bytes, and CompileExpression chains these steps.
 */
#include "script/build_parser.h"

#include <optional>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/encoding.h"
#include "core/error.h"
#include "core/limits.h"
#include "core/sjis.h"
#include "script/function_table.h"
#include "script/opcodes.h"
#include "script/orva_parser.h"
#include "script/value_text.h"

namespace orva {
namespace {

// The wider set also holds brackets, parentheses and commas; it decides whether an argument needs
// its own compilation and where a subscripted name starts. The narrower set is used only to cut
// tokens, once calls, subscripts and groups have been replaced.
constexpr std::string_view kOperatorChars = "+-*/%|&^=[](),<>";
constexpr std::string_view kTokenOperatorChars = "%&*+-/<=>^|";

[[noreturn]] void SyntaxError() { throw EOrvaError("構文エラー"); }

// Every byte up to the space, control characters included, counts as blank.
bool IsBlank(char c) { return static_cast<uint8_t>(c) <= 0x20; }
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsOperatorChar(char c) { return kOperatorChars.find(c) != std::string_view::npos; }

// Which bytes are second bytes of double-byte characters: they never count as the ASCII
// characters they look like (the second byte of "ー" is "[").
std::vector<bool> TrailMask(std::string_view text) {
  // Walks by whole characters, so a lead byte is never read as the start of the next character;
  // only the second byte of a pair is marked.
  std::vector<bool> trail(text.size(), false);
  for (size_t i = 0; i < text.size(); i += sjis::CharLengthAt(text, i))
    if (sjis::CharLengthAt(text, i) == 2) trail[i + 1] = true;
  return trail;
}

// Single-byte character c at i.
bool CharIs(std::string_view text, const std::vector<bool>& trail, size_t i, char c) {
  return text[i] == c && !trail[i];
}

// The first single-byte c at or after from, if any.
std::optional<size_t> FirstChar(std::string_view text, const std::vector<bool>& trail, char c, size_t from = 0) {
  for (size_t i = from; i < text.size(); ++i)
    if (CharIs(text, trail, i, c)) return i;
  return std::nullopt;
}

// The last single-byte c, if any.
std::optional<size_t> LastChar(std::string_view text, const std::vector<bool>& trail, char c) {
  for (size_t i = text.size(); i-- > 0;)
    if (CharIs(text, trail, i, c)) return i;
  return std::nullopt;
}

// Used on argument text: any operator, bracket, parenthesis or comma means the argument is an
// expression that needs its own temporary.
bool HasOperatorChar(std::string_view text) {
  const std::vector<bool> trail = TrailMask(text);
  for (size_t i = 0; i < text.size(); ++i)
    if (!trail[i] && IsOperatorChar(text[i])) return true;
  return false;
}

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// The position of the parenthesis (or bracket) closing the one at open, if any.
std::optional<size_t> Matching(std::string_view text, const std::vector<bool>& trail, size_t open, char opening,
                               char closing) {
  // Depth counts from the byte at open itself, so that byte must hold the opening character;
  // nested pairs of the same kind are skipped, and other kinds are not tracked.
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (trail[i]) continue;
    if (text[i] == opening)
      ++depth;
    else if (text[i] == closing && --depth == 0)
      return i;
  }
  return std::nullopt;
}

// The position of the last non-blank byte before i, if any.
std::optional<size_t> PreviousNonBlank(std::string_view text, size_t i) {
  while (i > 0) {
    --i;
    if (!IsBlank(text[i])) return i;
  }
  return std::nullopt;
}

bool IsOperatorToken(std::string_view token) {
  return !token.empty() && kTokenOperatorChars.find(token[0]) != std::string_view::npos;
}

// Tokens that may not stand before a binary operator, or before a sign.
bool BeginsWithAny(std::string_view token, std::string_view chars) {
  return !token.empty() && chars.find(token[0]) != std::string_view::npos;
}

struct OperatorInfo {
  std::string_view token;
  uint8_t opcode;
  int level;
};

// A lower level binds tighter: a level-1 product is reduced before a level-2 sum, and assignment
// at level 9 is reduced last, after its right side has become one token.
constexpr OperatorInfo kOperators[] = {
    {"*", ocMul, 1},     {"/", ocDiv, 1},     {"%", ocMod, 1},     {"+", ocPlus, 2},      {"-", ocMinus, 2},
    {"<<", ocShiftL, 3}, {">>", ocShiftR, 3}, {"==", ocEqual, 4},  {">=", ocEBig, 4},     {"<=", ocESmall, 4},
    {">", ocBig, 4},     {"<", ocSmall, 4},   {"<>", ocNEqual, 4}, {"++", ocComboStr, 5}, {"&", ocAnd, 6},
    {"^", ocXor, 7},     {"|", ocOr, 8},      {"=", ocTo, 9},
};

const OperatorInfo* FindOperator(std::string_view token) {
  for (const OperatorInfo& info : kOperators)
    if (info.token == token) return &info;
  return nullptr;
}

bool IsTemp(std::string_view name) { return name.substr(0, kTempPrefix.size()) == kTempPrefix; }
bool IsElementTemp(std::string_view name) { return name.substr(0, kElementTempPrefix.size()) == kElementTempPrefix; }

}  // namespace

// Only Clear empties the operation list; Compile resets just the counter, so a second Compile on
// the same builder appends to the operations of the first.
void TBuildOrvaParser::Clear() {
  operations_.clear();
  counter_ = 0;
}

// Both kinds of temporary draw on the one counter, so no two names in one compilation collide.
std::string TBuildOrvaParser::NewTemp() { return std::string(kTempPrefix) + std::to_string(counter_++); }

std::string TBuildOrvaParser::NewElementTemp() { return std::string(kElementTempPrefix) + std::to_string(counter_++); }

// String literals are replaced first, so operator characters, parentheses or commas inside quotes
// are never cut; RemoveCopies runs last, over the whole list.
void TBuildOrvaParser::Compile(std::string_view text) {
  counter_ = 0;
  CompileText(ReplaceStringLiterals(std::string(text)), 0);
  RemoveCopies();
}

// The nested part becomes an assignment to dest one level deeper, so its operations are emitted
// before any operation that uses dest.
void TBuildOrvaParser::CompileAssignment(const std::string& dest, const std::string& text, int depth) {
  CompileText(dest + "=" + text, depth + 1);
}

void TBuildOrvaParser::CompileText(std::string text, int depth) {
  // Each call, subscript and group adds a level through CompileAssignment, so this check bounds
  // the recursion.
  if (depth > limits::kMaxNestingDepth) throw EOrvaError("式の入れ子が深すぎます");
  // Calls go before groups, so every parenthesis left for ReplaceGroups is a plain grouping.
  text = ReplaceCalls(std::move(text), depth);
  text = ReplaceSubscripts(std::move(text), depth);
  text = ReplaceGroups(std::move(text), depth);
  CompileTokens(text);
}

// Leftmost first; \" and \\ stand for the second character, \n for a line break.
std::string TBuildOrvaParser::ReplaceStringLiterals(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t len = sjis::CharLengthAt(text, i);
    // Double-byte characters are copied whole, so a second byte that looks like a quote or a
    // backslash neither starts, escapes nor ends a literal.
    if (len == 2 || text[i] != '"') {
      out.append(text, i, len);
      i += len;
      continue;
    }
    std::string literal = "\"";
    size_t j = i + 1;
    bool closed = false;
    while (j < text.size()) {
      const size_t clen = sjis::CharLengthAt(text, j);
      if (clen == 2) {
        literal.append(text, j, 2);
        j += 2;
      } else if (text[j] == '\\' && j + 1 < text.size() && (text[j + 1] == '"' || text[j + 1] == '\\')) {
        literal.push_back(text[j + 1]);
        j += 2;
      } else if (text[j] == '\\' && j + 1 < text.size() && text[j + 1] == 'n') {
        literal.append("\r\n");
        j += 2;
      } else if (text[j] == '"') {
        closed = true;
        break;
      } else {
        literal.push_back(text[j]);
        ++j;
      }
    }
    if (!closed) SyntaxError();
    literal.push_back('"');
    // The operand keeps its quotes, which is how WriteOperandText tells it from a name. For a="x"
    // the list starts with temp := "x" and the text becomes a=temp.
    const std::string temp = NewTemp();
    operations_.push_back({ocTo, temp, {std::move(literal)}});
    out += temp;
    i = j + 1;
  }
  return out;
}

// Trims, strips enclosing parentheses, and compiles an argument or index that is an expression
// of its own into a temporary, whose name it returns.
std::string TBuildOrvaParser::CompileArgument(std::string text, int depth) {
  text = Trim(text);
  // Only parentheses that enclose the whole text are stripped: in (a)+(b) the first one closes
  // before the end, so the text is kept and compiled as one expression.
  while (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    const std::vector<bool> trail = TrailMask(text);
    // A final byte that is the second of a double-byte character only looks like a closing
    // parenthesis.
    if (trail.back()) break;
    const auto close = Matching(text, trail, 0, '(', ')');
    if (!close || *close != text.size() - 1) break;
    text = Trim(std::string_view(text).substr(1, text.size() - 2));
  }
  // A bare name, number or temporary needs no operation and is used as the operand itself; an
  // empty argument stays empty.
  if (text.empty() || !HasOperatorChar(text)) return text;
  std::string temp = NewTemp();
  CompileAssignment(temp, text, depth);
  return temp;
}

// Calls, the last opening parenthesis first, so the later of two sibling calls runs first.
std::string TBuildOrvaParser::ReplaceCalls(std::string text, int depth) {
  for (;;) {
    const std::vector<bool> trail = TrailMask(text);
    std::optional<size_t> open;
    std::optional<size_t> name_end;
    // Only a parenthesis whose previous non-blank byte is a name character opens a call; all
    // others are left for ReplaceGroups. For f(g(x)), g is compiled first and f receives its
    // temporary.
    for (size_t i = text.size(); i-- > 0;) {
      if (!CharIs(text, trail, i, '(')) continue;
      const auto p = PreviousNonBlank(text, i);
      if (p && !trail[*p] && IsNameChar(text[*p])) {
        open = i;
        name_end = *p + 1;
        break;
      }
    }
    if (!open) return text;
    size_t name_begin = *name_end;
    while (name_begin > 0 && !trail[name_begin - 1] && IsNameChar(text[name_begin - 1])) --name_begin;
    const std::string name = text.substr(name_begin, *name_end - name_begin);
    const auto close = Matching(text, trail, *open, '(', ')');
    if (!close) SyntaxError();

    const std::string inner = Trim(std::string_view(text).substr(*open + 1, *close - *open - 1));
    std::vector<std::string> pieces;
    if (!inner.empty()) {
      const std::vector<bool> inner_trail = TrailMask(inner);
      // Commas split arguments only outside brackets, so a[1,2] stays one argument.
      int brackets = 0;
      size_t start = 0;
      for (size_t i = 0; i < inner.size(); ++i) {
        if (inner_trail[i]) continue;
        if (inner[i] == '[') {
          ++brackets;
        } else if (inner[i] == ']') {
          if (--brackets < 0) SyntaxError();
        } else if (inner[i] == ',' && brackets == 0) {
          pieces.push_back(inner.substr(start, i - start));
          start = i + 1;
        }
      }
      if (brackets != 0) SyntaxError();
      pieces.push_back(inner.substr(start));
    }
    // Operand 0 is the function name and the arguments follow it. The destination is taken after
    // the arguments are compiled, so its number is higher than theirs.
    TBuildOpeData call{ocFunc, "", {name}};
    for (std::string& piece : pieces) call.operands.push_back(CompileArgument(std::move(piece), depth));
    call.dest = NewTemp();
    const std::string dest = call.dest;
    operations_.push_back(std::move(call));
    // The span from the name to the closing parenthesis, blanks included, becomes the temporary,
    // and the loop then rescans the changed text.
    text.replace(name_begin, *close + 1 - name_begin, dest);
  }
}

std::string TBuildOrvaParser::ReplaceSubscripts(std::string text, int depth) {
  for (;;) {
    const std::vector<bool> trail = TrailMask(text);
    // No bracket follows the last one, so the first closing bracket after it is its own.
    const std::optional<size_t> open = LastChar(text, trail, '[');
    if (!open) return text;
    const auto p = PreviousNonBlank(text, *open);
    // A bracket must follow an operand. At the start, or after an operator, bracket, parenthesis
    // or comma, it is a syntax error; this also rejects a[1][2].
    if (!p || (!trail[*p] && IsOperatorChar(text[*p]))) SyntaxError();
    size_t name_begin = *p + 1;
    // The name runs back to the previous blank or operator character, and second bytes of
    // double-byte characters are always part of it.
    while (name_begin > 0 &&
           (trail[name_begin - 1] || (!IsBlank(text[name_begin - 1]) && !IsOperatorChar(text[name_begin - 1]))))
      --name_begin;
    const std::string name = text.substr(name_begin, *p + 1 - name_begin);
    const std::optional<size_t> close = FirstChar(text, trail, ']', *open + 1);
    if (!close) SyntaxError();
    const std::string inner = Trim(std::string_view(text).substr(*open + 1, *close - *open - 1));
    if (inner.empty()) throw EOrvaError("配列の添え字が不正です");
    TBuildOpeData dim{ocDimTo, "", {name}};
    const std::vector<bool> inner_trail = TrailMask(inner);
    size_t start = 0;
    // Every comma splits an index, and each index is compiled as its own argument: in a[i+1, 2]
    // the first index becomes a temporary and 2 stays as it is.
    for (size_t i = 0; i <= inner.size(); ++i) {
      if (i == inner.size() || CharIs(inner, inner_trail, i, ',')) {
        dim.operands.push_back(CompileArgument(inner.substr(start, i - start), depth));
        start = i + 1;
      }
    }
    // Element temporaries have their own prefix, so RemoveCopies never folds them away.
    dim.dest = NewElementTemp();
    const std::string dest = dim.dest;
    operations_.push_back(std::move(dim));
    text.replace(name_begin, *close + 1 - name_begin, dest);
  }
}

std::string TBuildOrvaParser::ReplaceGroups(std::string text, int depth) {
  for (;;) {
    const std::vector<bool> trail = TrailMask(text);
    // No calls are left, so every remaining parenthesis is a grouping. The last one holds no
    // other, and its contents become an assignment to a new temporary.
    const std::optional<size_t> open = LastChar(text, trail, '(');
    if (!open) {
      // A closing parenthesis with no opening one left is unbalanced.
      if (FirstChar(text, trail, ')')) SyntaxError();
      return text;
    }
    const auto close = Matching(text, trail, *open, '(', ')');
    if (!close) SyntaxError();
    const std::string temp = NewTemp();
    CompileAssignment(temp, text.substr(*open + 1, *close - *open - 1), depth);
    text.replace(*open, *close + 1 - *open, temp);
  }
}

void TBuildOrvaParser::CompileTokens(const std::string& text) {
  // Cut at the operator characters; two-character operators are one token.
  std::vector<std::string> tokens;
  {
    const std::vector<bool> trail = TrailMask(text);
    size_t start = 0;
    auto flush = [&](size_t end) {
      std::string piece = Trim(std::string_view(text).substr(start, end - start));
      if (!piece.empty()) tokens.push_back(std::move(piece));
    };
    for (size_t i = 0; i < text.size();) {
      // Second bytes, and every character outside the operator set (brackets and commas included),
      // stay inside the current piece.
      if (trail[i] || kTokenOperatorChars.find(text[i]) == std::string_view::npos) {
        ++i;
        continue;
      }
      flush(i);
      size_t len = 1;
      // In a<=b the pair <= is one token. In a=<b the = and < stay apart and are rejected as two
      // operators in a row.
      if (i + 1 < text.size() && !trail[i + 1]) {
        const std::string_view pair = std::string_view(text).substr(i, 2);
        if (pair == "==" || pair == ">=" || pair == "<=" || pair == "++" || pair == "<>" || pair == "<<" ||
            pair == ">>")
          len = 2;
      }
      tokens.push_back(text.substr(i, len));
      i += len;
      start = i;
    }
    flush(text.size());
  }
  // Blank text yields no tokens, yet it still gives a result: the text itself is assigned to the
  // result temporary.
  if (tokens.empty()) {
    operations_.push_back({ocTo, std::string(kResultTemp), {text}});
    return;
  }

  // Unary signs, from the second-to-last token down to the second.
  for (size_t i = tokens.size() >= 2 ? tokens.size() - 2 : 0; i >= 1 && i + 1 < tokens.size(); --i) {
    if ((tokens[i] == "+" || tokens[i] == "-") && BeginsWithAny(tokens[i - 1], "=+-*/%&^|[(,<>")) {
      if (tokens[i] == "+") {
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        const std::string temp = NewTemp();
        operations_.push_back({ocMinus, temp, {"0", tokens[i + 1]}});
        tokens[i] = temp;
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      }
    }
    if (i == 1) break;
  }

  // Operators by precedence; within a level, the leftmost first.
  bool assigned = false;
  for (;;) {
    const OperatorInfo* best = nullptr;
    size_t at = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
      const OperatorInfo* info = IsOperatorToken(tokens[i]) ? FindOperator(tokens[i]) : nullptr;
      if (IsOperatorToken(tokens[i]) && info == nullptr) SyntaxError();
      // Strict less keeps the leftmost operator of the best level, so a-b-c reduces as (a-b)-c.
      if (info != nullptr && (best == nullptr || info->level < best->level)) {
        best = info;
        at = i;
      }
    }
    if (best == nullptr) break;
    const bool has_next = at + 1 < tokens.size() && !IsOperatorToken(tokens[at + 1]);
    // Every operator needs an operand after it, so a trailing operator or two operators in a row
    // is a syntax error.
    if (!has_next) SyntaxError();
    const auto first = tokens.begin() + static_cast<std::ptrdiff_t>(at);
    // Assignment writes straight into the token on its left and removes all three tokens. In
    // a=b=c, after a := b the second = has no left side and fails.
    if (best->opcode == ocTo) {
      if (at == 0) SyntaxError();
      operations_.push_back({ocTo, tokens[at - 1], {tokens[at + 1]}});
      tokens.erase(first - 1, first + 2);
      assigned = true;
    } else if (at > 0) {
      if (BeginsWithAny(tokens[at - 1], "+-*/%|&^=[(<>")) SyntaxError();
      const std::string temp = NewTemp();
      // The result goes to a new temporary that takes the left operand's place. For 1+2*3, 2*3
      // goes to t1, then 1+t1 goes to t2, leaving the single token t2.
      operations_.push_back({best->opcode, temp, {tokens[at - 1], tokens[at + 1]}});
      tokens.erase(first, first + 2);
      tokens[at - 1] = temp;
    } else {
      // An operator at the very start can only be a sign, read as 0 plus or minus the next
      // operand.
      if (best->opcode != ocPlus && best->opcode != ocMinus) SyntaxError();
      const std::string temp = NewTemp();
      operations_.push_back({best->opcode, temp, {"0", tokens[at + 1]}});
      tokens.erase(first + 1);
      tokens[at] = temp;
    }
  }
  if (tokens.empty()) return;
  // Tokens left after an assignment, or more than one token without one, are operands with no
  // operator between them.
  if (assigned || tokens.size() > 1) SyntaxError();
  operations_.push_back({ocTo, std::string(kResultTemp), {tokens[0]}});
}

// A copy is an assignment from one plain temporary to another. For example, ReplaceGroups turns
// (a+b) into t2 := a+b followed by t1 := t2; that copy is dropped and every later use of t1
// becomes t2.
void TBuildOrvaParser::RemoveCopies() {
  for (size_t i = 0; i < operations_.size();) {
    const TBuildOpeData& op = operations_[i];
    const bool copy = op.opcode == ocTo && op.operands.size() == 1 && IsTemp(op.dest) && IsTemp(op.operands[0]) &&
                      !IsElementTemp(op.dest) && !IsElementTemp(op.operands[0]) && op.dest != kResultTemp &&
                      op.operands[0] != kResultTemp;
    if (!copy) {
      ++i;
      continue;
    }
    const std::string from = op.dest;
    const std::string to = op.operands[0];
    for (size_t j = i + 1; j < operations_.size(); ++j) {
      TBuildOpeData& later = operations_[j];
      if (later.dest == from) later.dest = to;
      // For a call, operand 0 is the function name and is never renamed.
      for (size_t k = later.opcode == ocFunc ? 1 : 0; k < later.operands.size(); ++k)
        if (later.operands[k] == from) later.operands[k] = to;
    }
    // i is not advanced, because the next operation has moved into this slot.
    operations_.erase(operations_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

namespace {

// Each operand starts with a tag byte: 1 integer, 2 real, 3 boolean, 4 quoted string without its
// quotes, 0 anything else, written as a name. Integer is tried before real, so 3 is written as an
// integer.
void WriteOperandText(ByteWriter& writer, const std::string& text) {
  if (const auto i = ParseIntText(text)) {
    writer.U8(1);
    writer.I32(*i);
  } else if (const auto r = ParseRealText(text)) {
    writer.U8(2);
    writer.Extended(*r);
  } else if (text == "TRUE" || text == "FALSE") {
    writer.U8(3);
    writer.U8(text == "TRUE" ? 1 : 0);
  } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    writer.U8(4);
    writer.String(std::string_view(text).substr(1, text.size() - 2));
  } else {
    writer.U8(0);
    writer.String(text);
  }
}

}  // namespace

void TBuildOrvaParser::SaveTo(ByteWriter& writer) const {
  writer.I32(static_cast<int32_t>(operations_.size()));
  for (const TBuildOpeData& op : operations_) {
    writer.U8(op.opcode);
    writer.String(op.dest);
    // Other operations carry their operand count and operands. A call instead carries its argument
    // count and function number, and its name is not written.
    if (op.opcode != ocFunc) {
      writer.I32(static_cast<int32_t>(op.operands.size()));
      for (const std::string& text : op.operands) WriteOperandText(writer, text);
      continue;
    }
    const std::string name = op.operands.empty() ? std::string() : op.operands[0];
    const auto id = FunctionIdByName(name);
    // Function names are checked here, not during compilation; the message converts the name from
    // CP932 to UTF-8.
    if (!id) throw EOrvaError("\"" + Cp932ToUtf8(name) + "\" 関数名がありません");
    const FunctionInfo& info = *FunctionById(*id);
    const int args = static_cast<int>(op.operands.size()) - 1;
    // A negative minimum or maximum means that side has no bound; f(a,b) throws for a function
    // whose maximum is 1.
    if ((info.min_args >= 0 && args < info.min_args) || (info.max_args >= 0 && args > info.max_args))
      throw EOrvaError(Cp932ToUtf8(name) + " 引数の数が不正です");
    writer.I32(args);
    writer.U8(static_cast<uint8_t>(*id));
    for (size_t k = 1; k < op.operands.size(); ++k) WriteOperandText(writer, op.operands[k]);
  }
}

// The list reaches out only in its byte form, written by SaveTo and read back by LoadFrom; an
// error while compiling or writing is thrown before out is touched.
void CompileExpression(std::string_view text, TOrvaParser& out) {
  TBuildOrvaParser builder;
  builder.Compile(text);
  ByteWriter writer;
  builder.SaveTo(writer);
  ByteReader reader(writer.Data());
  out.LoadFrom(reader);
}

}  // namespace orva
