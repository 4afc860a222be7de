#pragma once
// The commands that create, change, delete and park components and flip the screens. They are
// registered into the scenario's command table at start-up and act on one scene.

namespace orva {

class TOrvaBaseList;

void RegisterComponentCommands(TOrvaBaseList& scene);

}  // namespace orva
