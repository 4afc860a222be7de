/*
 * Sets up the built-in function manager over the fixture's own store, passing the given file
 * manager, the fixture's recording URL opener and the random seed. Run and Eval each compile the
 * text with a fresh parser and execute it against that one store, so variables made by Var stay
 * visible to every later call. Value looks a variable up by name and throws EOrvaError when the
 * store has none.
 */
#include "builtins_support.h"

#include "core/error.h"
#include "script/build_parser.h"
#include "script/orva_parser.h"

namespace orva::test {

BuiltinsFixture::BuiltinsFixture(TVrFileManager* files, uint32_t seed) {
  BuiltinServices services;
  services.files = files;
  services.urls = &urls;
  functions = std::make_unique<SystemFunctionManager>(store, std::move(services), seed);
}

void BuiltinsFixture::Run(const std::string& text) {
  TOrvaParser parser;
  CompileExpression(text, parser);
  parser.Execute(store);
}

std::string BuiltinsFixture::Eval(const std::string& text) {
  TOrvaParser parser;
  CompileExpression(text, parser);
  parser.Execute(store);
  return parser.Result() != nullptr ? parser.Result()->GetStr() : "<none>";
}

TCustomParam& BuiltinsFixture::Var(const std::string& name, uint8_t type) {
  return *store.AddNamedVar(name, type)->Value();
}

TCustomParam& BuiltinsFixture::Value(const std::string& name) {
  TParamCollectionItem* item = store.FindVar(name);
  if (item == nullptr) throw EOrvaError("no variable " + name);
  return *item->Value();
}

}  // namespace orva::test
