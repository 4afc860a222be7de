/*
 * Wraps non-empty strings in a shared payload with their hash; the interner maps equal strings to
 * one payload.
 */
#include "text/shared_text.h"

namespace orva {

SharedText::SharedText(std::string text) {
  if (text.empty()) return;
  auto payload = std::make_shared<Payload>();
  payload->hash = std::hash<std::string>{}(text);
  payload->text = std::move(text);
  payload_ = std::move(payload);
}

const std::string& SharedText::Empty() {
  static const std::string empty;
  return empty;
}

SharedText TextInterner::Intern(std::string text) {
  if (text.empty()) return SharedText();
  if (auto found = known_.find(text); found != known_.end()) return found->second;
  SharedText made(std::move(text));
  // The key views the payload's own bytes, kept alive by the stored copy.
  known_.emplace(std::string_view(made.str()), made);
  return made;
}

}  // namespace orva
