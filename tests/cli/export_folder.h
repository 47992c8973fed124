// The exporter's tests in a folder of their own with a data file: the options that write
// into it and the tables they build.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/export.h"
#include "support/data_folder.h"
#include "workspace/workspace.h"

namespace tintmill::cli {

class ExportFolder : public test::DataFolderTest {
 protected:
  using DataFolderTest::DataFolderTest;

  // Writes `out` in the folder, from the folder's data file.
  ExportOptions Options(const std::string& out = "out.wad") const {
    ExportOptions options;
    options.Out = dir / out;
    options.DataDir = DataDir();
    return options;
  }

  std::unique_ptr<Workspace> Tables(const ExportOptions& options) const {
    auto ws = std::make_unique<Workspace>();
    const ExportResult built = BuildTables(options, DataDir(), *ws);
    EXPECT_TRUE(built.ok()) << built.error();
    return ws;
  }
};

}  // namespace tintmill::cli
