// The report of a rollout: one record per unit, appended and on the disk as each unit ends, so
// that a crash loses no finished record. CSV (with its header line when the file is new) or
// JSON Lines, by the file name's extension; an existing report grows.
#pragma once

#include <memory>
#include <string>

#include "platform/append_file.h"
#include "rollout/rollout.h"

namespace talvo {

class ReportFile final : public RecordSink {
  public:
    // Opens the report at the host path, created when missing; nullptr with the reason when it
    // cannot be opened.
    static std::unique_ptr<ReportFile> open(const std::string& hostPath, ReportFormat format,
                                            std::string& reason);
    WriteResult write(const UnitRecord& record) override;

  private:
    ReportFile(std::unique_ptr<AppendFile> file, ReportFormat format)
        : file_(std::move(file)), format_(format) {}
    std::unique_ptr<AppendFile> file_;
    ReportFormat format_;
};

// No report: every record is let go.
class NoReport final : public RecordSink {
  public:
    WriteResult write(const UnitRecord&) override { return {true, {}}; }
};

}  // namespace talvo
