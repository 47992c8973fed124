#include "workspace/workspace.h"

namespace tintmill {

Workspace& TheWorkspace() {
  static Workspace workspace;
  return workspace;
}

}  // namespace tintmill
