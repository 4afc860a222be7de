#pragma once
// Builds minimal Windows program files carrying resources, for test titles, regression inputs and
// fuzz seeds: a DOS header, the PE headers and one ".rsrc" section with the resource directory
// (type, name, one language) and the resources' bytes. The program has no code.

#include <string>
#include <vector>

namespace orva {

struct BuiltResource {
  std::string type;  // ASCII
  std::string name;  // ASCII
  std::string data;
};

std::string BuildProgramWithResources(const std::vector<BuiltResource>& resources);

}  // namespace orva
